/*
 * Builds a tree of elements with their timelines from a layout node. generateElement works in two
 * passes: generateElementsRecursively constructs each element, sets its common attributes and adds
 * its timelines and child elements; bindPostLinks then resolves action targets given by name,
 * since a target may be built later than the action that names it. The calls of one build share
 * postLink and depth_, which are reset at its start, so a build must not be started inside another
 * on the same factory. Malformed timelines, key frames and links are reported and the build goes
 * on.
 */
#include "tillerkit/visual/ElementFactory.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/ResourceDescription.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/LayoutErrors.h"
#include "tillerkit/visual/PostLinkData.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TimelineTrack.h"

namespace {

// Deeper layouts are taken for broken input rather than built recursively.
constexpr int kMaxLayoutDepth = 256;
constexpr int kDefaultMaxKeyFrames = 20;
// Bounds of the numbers a layout gives a timeline: both size arrays (key
// frames per track, the element's timeline slots), so a file cannot ask for
// gigabytes.
constexpr int kMaxKeyFramesLimit = 1000;
constexpr int kMaxTimelineID = 255;
constexpr int kActionGroupSize = 4;

// --- Common attributes ------------------------------------------------------------

void setColor(BaseElement& e, const XMLNode& node) {
  const std::vector<std::string> parts = componentsSeparatedBy(node.stringAttr("color"), ',');
  if (parts.size() != 4) {
    reportLayoutError("Wrong color", &node);
    if (parts.size() < 4) {
      return;
    }
  }
  e.color = RGBAColor{xmlFloatValue(parts[0]), xmlFloatValue(parts[1]), xmlFloatValue(parts[2]),
                      xmlFloatValue(parts[3])};
}

// Pairs an attribute name with a member of BaseElement, so that setBasicParamsForElement can read
// each group in one loop and a new attribute of the same kind needs only a new row.
template <class T>
struct FieldAttribute {
  const char* name;
  T BaseElement::*field;
};

// Read as floats. "scaleX" and "scaleY" are applied after "scale", so they win
// when a node has both.
const FieldAttribute<float> kFloatAttributes[] = {
    {"x", &BaseElement::x},
    {"y", &BaseElement::y},
    {"scaleX", &BaseElement::scaleX},
    {"scaleY", &BaseElement::scaleY},
    {"rotation", &BaseElement::rotation},
    {"rotationCenterX", &BaseElement::rotationCenterX},
    {"rotationCenterY", &BaseElement::rotationCenterY},
    {"translateX", &BaseElement::translateX},
    {"translateY", &BaseElement::translateY},
};

// Read as whole numbers: a fraction is cut off.
const FieldAttribute<float> kSizeAttributes[] = {
    {"width", &BaseElement::width},
    {"height", &BaseElement::height},
};

// Integers, nonzero meaning true.
const FieldAttribute<bool> kFlagAttributes[] = {
    {"visible", &BaseElement::visible},
    {"touchable", &BaseElement::touchable},
    {"updateable", &BaseElement::updateable},
    {"passTransformationsToChilds", &BaseElement::passTransformationsToChilds},
    {"passColorToChilds", &BaseElement::passColorToChilds},
    {"passTouchEventsToAllChilds", &BaseElement::passTouchEventsToAllChilds},
};

// Alignment words.
const FieldAttribute<int8_t> kAnchorAttributes[] = {
    {"anchor", &BaseElement::anchor},
    {"parentAnchor", &BaseElement::parentAnchor},
};

// --- Text pieces ----------------------------------------------------------------------

std::string_view trimmed(std::string_view text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  // The view points into the caller's text and is valid only as long as that text.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Whole numbers toward zero, as positions and angles are stored.
float wholeValue(const std::string& text) {
  return std::trunc(xmlFloatValue(text));
}

struct TrackTag {
  const char* tag;
  int type;
  size_t values;  // values per key frame (per action for the action track)
};

// createTimelineForElement reads the tracks in the order of these rows, whatever their order in
// the layout.
const TrackTag kTrackTags[] = {
    {"Pos", TRACK_POSITION, 2},
    {"Scale", TRACK_SCALE, 2},
    {"Rotation", TRACK_ROTATION, 1},
    {"Color", TRACK_COLOR, 4},
    {"Action", TRACK_ACTION, kActionGroupSize},
};

size_t valuesPerKeyFrame(int type) {
  for (const TrackTag& t : kTrackTags) {
    if (t.type == type) {
      return t.values;
    }
  }
  // Stands for a type without a row; createKeyFrameForTimelineOfTypeElement refuses such a type.
  return 0;
}

bool isTimelineTag(const std::string& tag) {
  return tag == "Timeline" || tag == "Sequence";
}

// Whether a timeline node's "ID" and "maxKeyFrames" are in range; reports the
// first that is not.
bool timelineNumbersInRange(const XMLNode& node) {
  if (node.hasAttr("ID")) {
    const int id = node.intAttr("ID");
    if (id < 0 || id > kMaxTimelineID) {
      reportLayoutError("timeline ID " + std::to_string(id) + " out of range", &node);
      return false;
    }
  }
  if (node.hasAttr("maxKeyFrames")) {
    const int count = node.intAttr("maxKeyFrames");
    if (count < 1 || count > kMaxKeyFramesLimit) {
      reportLayoutError("maxKeyFrames " + std::to_string(count) + " out of range", &node);
      return false;
    }
  }
  return true;
}

// The text of a track or sequence node; reported as "no data" when empty.
std::optional<std::string> nodeText(const XMLNode& node) {
  if (!node.data || trimmed(*node.data).empty()) {
    reportLayoutError("no data", &node);
    return std::nullopt;
  }
  return node.data;
}

}  // namespace

ElementFactory::ElementFactory() : postLink(create<DynamicArray>()) {}

Ref<BaseElement> ElementFactory::generateElement(XMLNode* node) {
  postLink->removeAllObjects();
  depth_ = 0;
  Ref<BaseElement> root = generateElementsRecursively(node);
  if (root) {
    bindPostLinks(root, node);
  }
  // Nothing of this build stays with the factory.
  postLink->removeAllObjects();
  return root;
}

// The search covers the elements below the root, not the root itself. An empty name is sorted out
// first because getChildWithName would raise an assertion for it. One failed link is reported and
// does not stop the others.
void ElementFactory::bindPostLinks(BaseElement* root, XMLNode* node) {
  for (Object* o : *postLink) {
    auto* link = static_cast<PostLinkData*>(o);
    BaseElement* target = link->name.empty() ? nullptr : root->getChildWithName(link->name);
    if (target == nullptr) {
      reportLayoutError("Can't postlink timeline action", node);
    } else if (link->address != nullptr) {
      *link->address = target;
    }
  }
}

// Returns null, without a report of its own, for a node whose tag has no constructor or whose
// constructor yields nothing; the loop over its children is then not reached. Timelines and child
// elements are handled in document order, and depth_ is raised only around the recursive call, so
// siblings share a depth.
Ref<BaseElement> ElementFactory::generateElementsRecursively(XMLNode* node) {
  if (node == nullptr) {
    return nullptr;
  }
  const LayoutConstructor construct = layoutConstructorForTag(node->name);
  Ref<BaseElement> element = construct ? construct(node) : nullptr;
  if (!element) {
    return nullptr;
  }
  setBasicParamsForElement(node, element);
  for (int i = 0; i < node->childCount(); ++i) {
    XMLNode* child = node->childAt(i);
    if (child == nullptr) {
      continue;
    }
    if (isTimelineTag(child->name)) {
      if (!timelineNumbersInRange(*child)) {
        continue;
      }
      // Without an ID the timeline goes to slot 0 after a report. Two such timelines in one
      // element meet there, and addTimelineWithID lets the later one replace the earlier.
      int timelineID = 0;
      if (child->hasAttr("ID")) {
        timelineID = child->intAttr("ID");
      } else {
        reportAssertion("Assert");
      }
      element->addTimelineWithID(createTimelineForElement(child, element), timelineID);
    } else if (depth_ >= kMaxLayoutDepth) {
      // The root is at depth 0 and its children at 1, so elements are built down to depth 256; a
      // deeper one is dropped with its subtree.
      reportLayoutError("too deep", child);
    } else {
      ++depth_;
      Ref<BaseElement> built = generateElementsRecursively(child);
      --depth_;
      if (built) {
        element->addChild(built);
      }
    }
  }
  return element;
}

// Only attributes the node has are written, so the others keep what the constructor gave them.
void ElementFactory::setBasicParamsForElement(XMLNode* node, BaseElement* element) {
  if (node == nullptr || element == nullptr) {
    reportAssertion("Assert");
    return;
  }
  BaseElement& e = *element;
  if (node->hasAttr("name")) e.setName(node->stringAttr("name"));
  if (node->hasAttr("color")) setColor(e, *node);
  if (node->hasAttr("scale")) e.setScale(node->floatAttr("scale"));
  for (const auto& [name, field] : kFloatAttributes) {
    if (node->hasAttr(name)) e.*field = node->floatAttr(name);
  }
  for (const auto& [name, field] : kSizeAttributes) {
    if (node->hasAttr(name)) e.*field = static_cast<float>(node->intAttr(name));
  }
  for (const auto& [name, field] : kFlagAttributes) {
    if (node->hasAttr(name)) e.*field = node->intAttr(name) != 0;
  }
  for (const auto& [name, field] : kAnchorAttributes) {
    if (node->hasAttr(name)) {
      e.*field = static_cast<int8_t>(BaseElement::parseAlignmentString(node->stringAttr(name)));
    }
  }
}

Ref<Timeline> ElementFactory::createTimelineForElement(XMLNode* node, BaseElement* element) {
  if (node == nullptr) {
    reportAssertion("Assert");
    return nullptr;
  }
  const int maxKeyFrames =
      node->hasAttr("maxKeyFrames") ? node->intAttr("maxKeyFrames") : kDefaultMaxKeyFrames;
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(maxKeyFrames);
  // The loop type is set before the key frames are read because readSequence decides by it.
  if (node->hasAttr("loop")) {
    timeline->setTimelineLoopType(node->intAttr("loop"));
  }
  if (node->name == "Sequence") {
    readSequence(node, timeline, element);
    return timeline;
  }
  for (const TrackTag& track : kTrackTags) {
    if (XMLNode* trackNode = node->findChildWithTagNameRecursively(track.tag, false)) {
      createKeyFrameForTimelineOfTypeElement(trackNode, timeline, track.type, element);
    }
  }
  return timeline;
}

void ElementFactory::readSequence(XMLNode* node, Timeline* timeline, BaseElement* element) {
  const float delay = requireLayoutAttribute(node, "delay") ? node->floatAttr("delay") : 0;
  const std::optional<std::string> text = nodeText(*node);
  if (!text) {
    return;
  }
  const bool pingPong = timeline->timelineLoopType == TIMELINE_PING_PONG;
  KeyFrame last;
  bool any = false;
  for (const std::string& piece : componentsSeparatedBy(*text, ',')) {
    const std::string frame(trimmed(piece));
    if (frame.empty()) {
      continue;
    }
    const std::vector<std::string> parts = componentsSeparatedBy(frame, '@');
    if (parts.size() > 2) {
      reportLayoutError("Sequence error", node);
    }
    const bool pause = parts.size() > 1 && parts[1] == "p";
    // The first frame of a ping-pong sequence gets offset 0 instead of the delay; a time written
    // in the piece still overrides that.
    float offset = pingPong && !any ? 0 : delay;
    if (parts.size() > 1 && !pause) {
      offset = xmlFloatValue(parts[1]);
    }
    KeyFrame keyFrame;
    keyFrame.timeOffset = offset;
    keyFrame.trackType = TRACK_ACTION;
    keyFrame.value.action.actionSet = create<DynamicArray>();
    // The pause is put ahead of the quad change in the same set, so both belong to one key frame.
    if (pause) {
      keyFrame.value.action.actionSet->addObject(
          createAction(element, ACTION_PAUSE_TIMELINE, 0, 0));
    }
    keyFrame.value.action.actionSet->addObject(
        createAction(element, ACTION_SET_DRAWQUAD, xmlIntValue(parts[0]), 0));
    timeline->addKeyFrame(keyFrame);
    last = keyFrame;
    any = true;
  }
  // A replayed sequence shows its last frame for its own time too.
  if (any && timeline->timelineLoopType == TIMELINE_REPLAY) {
    // A sequence of 5 frames therefore adds 6 key frames, which maxKeyFrames has to leave room
    // for.
    timeline->addKeyFrame(last);
  }
}

void ElementFactory::createKeyFrameForTimelineOfTypeElement(XMLNode* node, Timeline* timeline,
                                                            int type, BaseElement* element) {
  if (node == nullptr || timeline == nullptr || valuesPerKeyFrame(type) == 0) {
    reportAssertion("Assert");
    return;
  }
  const std::optional<std::string> text = nodeText(*node);
  if (!text) {
    return;
  }
  for (const std::string& piece : componentsSeparatedBy(*text, '+')) {
    const std::vector<std::string> parts = componentsSeparatedBy(piece, '@');
    if (parts.size() != 2) {
      reportAssertion("Error in timeline");
      if (parts.size() < 2) {
        continue;
      }
    }
    KeyFrame keyFrame;
    keyFrame.timeOffset = xmlFloatValue(parts[1]);
    keyFrame.trackType = type;
    keyFrame.transitionType = FRAME_TRANSITION_LINEAR;
    if (readKeyFrameValues(keyFrame, componentsSeparatedBy(parts[0], ','), element, node)) {
      timeline->addKeyFrame(keyFrame);
    }
  }
  if (node->hasAttr("relative")) {
    if (TimelineTrack* track = timeline->tracks[type].get()) {
      track->relative = node->intAttr("relative") != 0;
    }
  }
}

// False means too few values, and the caller then drops the key frame. Surplus values are reported
// but do not reject it: 1,2,3 for a position uses 1 and 2.
bool ElementFactory::readKeyFrameValues(KeyFrame& keyFrame, const std::vector<std::string>& values,
                                        BaseElement* element, XMLNode* node) {
  const size_t expected = valuesPerKeyFrame(keyFrame.trackType);
  const bool isAction = keyFrame.trackType == TRACK_ACTION;
  // Actions come in groups of four, so 8 values are well formed and 6 are not; with 6 the first
  // group is still read.
  const bool wellFormed = isAction ? values.size() % expected == 0 : values.size() == expected;
  if (!wellFormed) {
    reportLayoutError("Error in timeline", node);
  }
  if (values.size() < expected) {
    return false;
  }
  KeyFrameValue& v = keyFrame.value;
  switch (keyFrame.trackType) {
    case TRACK_POSITION:
    case TRACK_ROTATION:
      for (size_t i = 0; i < expected; ++i) {
        v.component[i] = wholeValue(values[i]);
      }
      break;
    case TRACK_ACTION:
      v.action.actionSet = readActions(values, element);
      break;
    // Scale and colour keep their fractions; cut to whole numbers, a scale of 0.5 would become 0.
    default:
      for (size_t i = 0; i < expected; ++i) {
        v.component[i] = xmlFloatValue(values[i]);
      }
      break;
  }
  return true;
}

// Each group is action name, target, param and subParam, so 8 values give two actions. An action
// aimed at self gets the element now; one aimed at another name is created with a null target and
// entered in postLink, for bindPostLinks to resolve once the tree is complete.
Ref<DynamicArray> ElementFactory::readActions(const std::vector<std::string>& values,
                                              BaseElement* element) {
  Ref<DynamicArray> actionSet = create<DynamicArray>();
  for (size_t i = 0; i + kActionGroupSize <= values.size(); i += kActionGroupSize) {
    const std::string_view name = trimmed(values[i]);
    const std::string_view target = trimmed(values[i + 1]);
    const int param = xmlIntValue(values[i + 2]);
    const int subParam = xmlIntValue(values[i + 3]);
    const bool self = target == "self";
    Ref<Action> action = createAction(self ? element : nullptr, name, param, subParam);
    if (!self) {
      postLink->addObject(create<PostLinkData>(action.get(), target));
    }
    actionSet->addObject(action);
  }
  return actionSet;
}
