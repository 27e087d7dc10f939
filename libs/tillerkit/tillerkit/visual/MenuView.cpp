/*
 * Leaves the drawing to drawTreeBlending and only chooses its GL_ONE argument.
 */
#include "tillerkit/visual/MenuView.h"

void MenuView::draw() { drawTreeBlending(GL_ONE); }
