#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/KeyFrame.h"

class Timeline;
class XMLNode;

// Builds element trees from layout files: XML whose tags name element
// classes, with attributes for their settings, child nodes for their
// children, and "Timeline" / "Sequence" child nodes for their key-frame
// timelines and flip-book animations. Actions in timelines may name another
// element of the tree as their target; those are bound once the whole tree
// exists (through `postLink`).
//
//   <VBox offset="10" align="HCENTER" width="200">
//     <Image src="12" name="logo"/>
//     <GenericButton buttonID="3"><Image src="12" quadToDraw="1"/><Image src="12" quadToDraw="2"/>
//       <Timeline ID="0"><Action>ACTION_PLAY_TIMELINE,logo,0,1@0.5</Action></Timeline>
//     </GenericButton>
//   </VBox>
//
// One factory builds one tree at a time, on the main thread: layout files of
// a background batch are read and parsed on the loading thread and built on
// the main thread (texts change the shared run-time fonts).
//
// Tags and classes. Tags map to element classes through a fixed registry of
// layout constructors (no class is looked up by name otherwise). The
// framework's element classes are registered from the start; a class defined
// higher up (text, scroll containers, the game's own widgets) registers its
// tag at start-up, before any layout is loaded:
//
//   ElementFactory::registerLayoutTag("Text", &Text::createFromXML, "BaseElement");
//   ElementFactory::registerLayoutTag("MenuPanel", nullptr, "BaseElement");
//
// A tag registered without a constructor is built by its base tag's (its
// nearest registered base with one), which makes an instance of that base. A
// node whose tag is not registered is left out of the tree with its whole
// subtree.
class ElementFactory : public Object {
public:
  // Makes the element of a layout node from the attributes its class reads
  // (the common attributes are applied afterwards by the factory); null
  // leaves the node and its subtree out.
  using LayoutConstructor = std::function<Ref<BaseElement>(XMLNode* node)>;

  ElementFactory();

  // Actions whose target is an element name, bound at the end of a build.
  Ref<DynamicArray> postLink;

  // The tree of the root node with its named action targets bound; null when
  // the root's tag names no element class.
  Ref<BaseElement> generateElement(XMLNode* node);
  // One node with its subtree (children in document order; timelines added at
  // their "ID"; other children added with addChild, so boxes stack them).
  Ref<BaseElement> generateElementsRecursively(XMLNode* node);
  // The common attributes: "name", "color" (r,g,b,a), "x", "y", "scale",
  // "scaleX", "scaleY" (these two win over "scale"), "rotation",
  // "rotationCenterX", "rotationCenterY", "translateX", "translateY",
  // "visible", "touchable", "updateable", "passTransformationsToChilds",
  // "passColorToChilds", "passTouchEventsToAllChilds" (integers, nonzero is
  // true), "width", "height" (whole numbers), "anchor", "parentAnchor"
  // (alignment words).
  void setBasicParamsForElement(XMLNode* node, BaseElement* element);
  // A timeline from a "Timeline" node (tracks "Pos", "Scale", "Rotation",
  // "Color", "Action") or a "Sequence" node (a flip-book animation of the
  // element: "delay" seconds per frame, text "q,q@p,q@0.5,...").
  Ref<Timeline> createTimelineForElement(XMLNode* node, BaseElement* element);
  // Appends the key frames of one track node ("values@offset+values@offset...")
  // to the timeline.
  void createKeyFrameForTimelineOfTypeElement(XMLNode* node, Timeline* timeline, int type,
                                              BaseElement* element);

  // --- Tag registry (thread-safe) ---
  // Makes `tag` name an element class; registering a tag again replaces it.
  // Without a constructor, nodes of the tag are built by `baseTag`'s.
  static void registerLayoutTag(const std::string& tag, LayoutConstructor constructor,
                                const std::string& baseTag);
  // The constructor that builds nodes of that tag, following base tags; empty
  // when the tag names no class (or its bases lead to none).
  static LayoutConstructor layoutConstructorForTag(const std::string& tag);

  // Makes element-tree rows of the resource table (ResourceType 5) loadable:
  // the layout file is read and parsed where the row loads, and built by a
  // factory on the main thread (a DeferredResource). Called once at start-up.
  static void registerElementResourceLoader();

private:
  void readSequence(XMLNode* node, Timeline* timeline, BaseElement* element);
  // Fills the key frame's value from the values of one key frame; false when
  // there are too few.
  bool readKeyFrameValues(KeyFrame& keyFrame, const std::vector<std::string>& values,
                          BaseElement* element, XMLNode* node);
  Ref<DynamicArray> readActions(const std::vector<std::string>& values, BaseElement* element);
  void bindPostLinks(BaseElement* root, XMLNode* node);

  int depth_ = 0;  // nesting of the node being built
};
