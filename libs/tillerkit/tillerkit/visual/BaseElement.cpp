/*
 * Holds the parts of the element that need no drawing or tree walk: construction and teardown,
 * flags, geometry and anchors, named actions and alignment strings. The setters only write fields,
 * so a new position or size reaches the screen when the element is next placed and drawn.
 * handleAction() turns an action's name into a flag change or a timeline call.
 */
#include "tillerkit/visual/BaseElement.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Timeline.h"

BaseElement::BaseElement() : childs(create<DynamicArray>()), timelines(create<DynamicArray>()) {}

// Children and timelines keep plain back links to the element: clear the ones
// that still point here, so nothing reaches a destroyed element through them.
BaseElement::~BaseElement() {
  // The arrays are still intact here, as members are released after the destructor body. A child
  // or timeline that has since been attached to another element keeps its newer link.
  for (Object* o : *childs) {
    auto* child = static_cast<BaseElement*>(o);
    if (child != nullptr && child->parent == this) {
      child->parent = nullptr;
    }
  }
  for (Object* o : *timelines) {
    auto* timeline = static_cast<Timeline*>(o);
    if (timeline != nullptr && timeline->element == this) {
      timeline->element = nullptr;
    }
  }
}

void BaseElement::setEnabled(bool enabled) {
  visible = enabled;
  touchable = enabled;
  updateable = enabled;
}

bool BaseElement::isEnabled() { return visible && touchable && updateable; }

void BaseElement::setName(std::string_view newName) { name = std::string(newName); }

Vector BaseElement::position() { return vect(x, y); }

void BaseElement::setPosition(Vector p) {
  x = p.x;
  y = p.y;
}

Vector BaseElement::size() { return vect(width, height); }

void BaseElement::setSize(Vector s) {
  width = s.x;
  height = s.y;
}

void BaseElement::setScale(float s) {
  scaleX = s;
  scaleY = s;
}

void BaseElement::scaleToWidth(float w) {
  // One factor goes to both axes, which keeps the proportions: width 200 at scale 1 with w 50
  // gives 0.25 for scaleX and scaleY.
  setScale(width * scaleX <= w ? 1.0f : w / width);
}

void BaseElement::scaleToHeight(float h) {
  setScale(height * scaleY <= h ? 1.0f : h / height);
}

void BaseElement::scaleToFitSizeApply(Vector s, bool apply) {
  // An empty side would mean dividing by zero, so the scale and size stay as they were.
  if (width == 0 || height == 0) {
    return;
  }
  scaleX = s.x / width;
  scaleY = s.y / height;
  if (apply) {
    setSize(vect(width * scaleX, height * scaleY));
  }
}

void BaseElement::setAnchors(int flags) {
  anchor = static_cast<int8_t>(flags);
  parentAnchor = static_cast<int8_t>(flags);
}

void BaseElement::setAnchorParentAnchor(int anchorFlags, int parentAnchorFlags) {
  anchor = static_cast<int8_t>(anchorFlags);
  parentAnchor = static_cast<int8_t>(parentAnchorFlags);
}

// Writes the back link alone; the parent's child array is the caller's business.
void BaseElement::setParent(BaseElement* newParent) { parent = newParent; }

bool BaseElement::handleAction(const ActionData& action) {
  const std::string& actionName = action.actionName;
  const bool flag = action.actionSubParam != 0;
  if (actionName == ACTION_SET_VISIBLE) {
    visible = flag;
  } else if (actionName == ACTION_SET_UPDATEABLE) {
    updateable = flag;
  } else if (actionName == ACTION_SET_TOUCHABLE) {
    touchable = flag;
  } else if (actionName == ACTION_PLAY_TIMELINE) {
    playTimeline(action.actionSubParam);
  } else if (actionName == ACTION_PAUSE_TIMELINE) {
    pauseCurrentTimeline();
  } else if (actionName == ACTION_STOP_TIMELINE) {
    stopCurrentTimeline();
  } else if (actionName == ACTION_JUMP_TO_TIMELINE_FRAME) {
    // actionParam picks the track and actionSubParam the frame. The reference keeps the timeline
    // alive during the jump; without a current timeline nothing happens, yet the action still
    // counts as known.
    if (Ref<Timeline> current = getCurrentTimeline()) {
      current->jumpToTrackKeyFrame(action.actionParam, action.actionSubParam);
    }
  } else {
    return false;
  }
  return true;
}

namespace {

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

int horizontalAlignment(std::string_view text) {
  if (contains(text, "LEFT")) return LEFT;
  // A bare "CENTER" must match the whole text, because "VCENTER" contains it too: "LEFT|VCENTER"
  // yields LEFT here and VCENTER from the vertical test.
  if (contains(text, "HCENTER") || text == "CENTER") return HCENTER;
  if (contains(text, "RIGHT")) return RIGHT;
  return 0;
}

int verticalAlignment(std::string_view text) {
  if (contains(text, "TOP")) return TOP;
  if (contains(text, "VCENTER") || text == "CENTER") return VCENTER;
  if (contains(text, "BOTTOM")) return BOTTOM;
  return 0;
}

}  // namespace

int BaseElement::parseAlignmentString(std::string_view text) {
  // Each axis adds at most one flag, and an axis the text does not name adds 0.
  return horizontalAlignment(text) | verticalAlignment(text);
}
