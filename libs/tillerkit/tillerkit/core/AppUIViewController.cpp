/*
 * Keeps the canvas it is given as its view and leaves both dismissal callbacks empty.
 */
#include "tillerkit/core/AppUIViewController.h"

#include "tillerkit/visual/GLCanvas.h"

void AppUIViewController::setView(GLCanvas* view) { view_ = view; }

void AppUIViewController::productViewControllerDidFinish(Object* /*controller*/) {}

void AppUIViewController::popoverControllerDidDismissPopover(Object* /*popover*/) {}
