/*
 * Stores the canvas; both closing calls are empty because no page or popover is held.
 */
#include "tillerkit/app/AppUIViewController.h"

#include "tillerkit/app/GLCanvas.h"

void AppUIViewController::setView(GLCanvas* view) { view_ = view; }

void AppUIViewController::productViewControllerDidFinish(Object* /*controller*/) {}

void AppUIViewController::popoverControllerDidDismissPopover(Object* /*popover*/) {}
