#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/ActionData.h"

class Timeline;

// How an element sets the GL blend function before it draws. Nothing restores
// the blend function afterwards.
enum BlendingMode : int {
  BLENDING_UNCHANGED = -1,   // leave the current blend function
  BLENDING_ALPHA = 0,        // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
  BLENDING_PREMULTIPLIED = 1,  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
  BLENDING_ADDITIVE = 2,     // GL_SRC_ALPHA, GL_ONE
};

// A parent anchor of -1: x, y are an absolute draw position.
inline constexpr int8_t NO_PARENT_ANCHOR = -1;

// The node of the retained 2D scene graph every screen, widget and game object
// is made of.
//
// An element is placed by an anchor point of its own (`anchor`) at an offset
// (x, y) from an anchor point of its parent (`parentAnchor`), or absolutely
// when the parent anchor is -1. It keeps its children and its key-frame
// timelines in sparse arrays addressed by integer id; holes are allowed and an
// id stays with its object until it is removed. At most one timeline is
// current; update() advances it after the children.
//
// The frame loop calls update() and then draw() on the root; both, and the
// touch operations, walk the children. A walk reads the child count once and
// re-reads the slot for every id, so children removed during a walk are
// skipped and children added above the count are first seen in the next walk.
// The walker holds a reference to the child it calls for the duration of the
// call: a callback may remove its own caller.
//
// Elements are always owned through Ref (create<T>()); main thread only.
// Every operation is virtual so that subclasses take part wherever the base
// sends an operation to the element.
class BaseElement : public Object {
public:
  BaseElement();
  ~BaseElement() override;

  // --- Fields (read and written directly by the rest of the program) ---

  // Back link, set by the parent when the element is added, cleared when it
  // is removed or when the parent goes away. Not retained.
  BaseElement* parent = nullptr;
  bool visible = true;     // the parent draws the element only when set
  bool touchable = true;   // the parent passes touches only when set
  bool updateable = true;  // the parent calls update() only when set
  // Looked up by getChildWithName(); empty means the element has no name.
  std::string name;
  // Offset of the element's anchor point from the parent's anchor point, or
  // the absolute draw position when parentAnchor is -1.
  float x = 0;
  float y = 0;
  // Screen position of the top-left corner, computed by calculateTopLeft().
  float drawX = 0;
  float drawY = 0;
  float width = 0;
  float height = 0;
  float rotation = 0;  // degrees about the screen's z axis
  // Offset of the rotation pivot from the element's centre.
  float rotationCenterX = 0;
  float rotationCenterY = 0;
  // Scale and skew about the rotation pivot; when false, about the centre.
  bool scaleInRotationCenter = true;
  float scaleX = 1;
  float scaleY = 1;
  RGBAColor color;  // tint; opaque white means none
  // Extra translation inside the element's transform (drawX/drawY stay).
  float translateX = 0;
  float translateY = 0;
  float skewX = 0;
  float skewY = 0;
  int8_t anchor = LEFT | TOP;
  int8_t parentAnchor = NO_PARENT_ANCHOR;
  bool passTransformationsToChilds = true;
  bool passColorToChilds = true;
  // A touch goes on to the remaining children after one has handled it.
  bool passTouchEventsToAllChilds = false;
  int blendingMode = BLENDING_UNCHANGED;
  // The parent removes the element at its next update() instead of updating it.
  bool removalScheduled = false;
  Ref<DynamicArray> childs;     // children by id; retained
  Ref<DynamicArray> timelines;  // timelines by id; retained
  int currentTimelineIndex = -1;
  Timeline* currentTimeline = nullptr;  // owned through `timelines`

  // --- Drawing ---

  // preDraw(), then postDraw(). An element with content of its own overrides
  // it as preDraw(), its drawing at drawX, drawY, postDraw().
  virtual void draw();
  // Places the element and sets its transform, tint and blend function.
  virtual void preDraw();
  // Draws the visible children in id order and undoes what preDraw() set.
  virtual void postDraw();

  // --- Update ---

  // Updates the children (removing those scheduled for removal), then
  // advances the current timeline by dt seconds.
  virtual void update(float dt);

  // --- Children ---

  // The first descendant with that name, depth first, lower ids first; null
  // when none. An empty name is reported and finds nothing.
  virtual BaseElement* getChildWithName(std::string_view childName);
  // Grows the size to cover the children's untransformed boxes.
  virtual void setSizeToChildsBounds();
  // Adds at the lowest free id and returns it (-1 for null, reported).
  virtual int addChild(BaseElement* child);
  // Adds at that id, making this element the child's parent. An occupied
  // slot is reported and taken over.
  virtual void addChildWithID(BaseElement* child, int childID);
  // Adds above every used id (drawn last, touched first) and returns the id.
  virtual int addChildTopmost(BaseElement* child);
  // Empties the slot; later children keep their ids.
  virtual void removeChildWithID(int childID);
  virtual void removeAllChilds();
  // Removes a direct child, found by identity.
  virtual void removeChild(BaseElement* child);
  virtual void removeChildWithName(std::string_view childName);
  // The child at that id, or null for a hole.
  virtual BaseElement* getChild(int childID);
  // Highest used id plus one, holes included.
  virtual int childsCount();
  virtual DynamicArray* getChilds();

  // --- Timelines ---

  // Adds at the lowest free id, makes this element its target, returns the id
  // (-1 for null, reported).
  virtual int addTimeline(Timeline* timeline);
  virtual void addTimelineWithID(Timeline* timeline, int timelineID);
  // Stops the timeline first when it is the current one.
  virtual void removeTimeline(int timelineID);
  // Stops the current timeline unless it is stopped, makes that timeline
  // current and plays it from its start (or resumes it when paused).
  virtual void playTimeline(int timelineID);
  // playTimeline() only when no current timeline is running or paused.
  virtual void tryToPlayTimeline(int timelineID);
  virtual void tryToPauseCurrentTimeline();
  virtual void pauseCurrentTimeline();
  virtual void tryToUnpauseCurrentTimeline();
  // Stops the current timeline and makes none current.
  virtual void stopCurrentTimeline();
  virtual Timeline* getCurrentTimeline();
  virtual int getCurrentTimelineIndex();
  virtual Timeline* getTimeline(int timelineID);
  virtual bool hasTimeline(int timelineID);

  // --- Touches (screen coordinates; true when handled) ---

  // The base does no hit test: it hands the point to the touchable children
  // from the highest id down until one handles it.
  virtual bool onTouchDownXY(float touchX, float touchY);
  virtual bool onTouchUpXY(float touchX, float touchY);
  virtual bool onTouchMoveXY(float touchX, float touchY);

  // --- Flags, geometry and anchors ---

  // visible, touchable and updateable together.
  virtual void setEnabled(bool enabled);
  virtual bool isEnabled();
  virtual void setName(std::string_view newName);
  virtual Vector position();
  virtual void setPosition(Vector p);
  virtual Vector size();
  virtual void setSize(Vector s);
  virtual void setScale(float s);
  // Scale 1 when the element fits the width, else the scale that makes it fit.
  virtual void scaleToWidth(float w);
  virtual void scaleToHeight(float h);
  // The scale that stretches the element to `s`; with apply, also the size.
  virtual void scaleToFitSizeApply(Vector s, bool apply);
  virtual void setAnchors(int flags);
  virtual void setAnchorParentAnchor(int anchorFlags, int parentAnchorFlags);
  // Hooks sent by a controller when its view is shown or hidden; the base
  // forwards them to the visible children in id order.
  virtual void show();
  virtual void hide();
  virtual void setParent(BaseElement* newParent);

  // --- Actions ---

  // Carries out a named action of the element vocabulary and answers true,
  // or answers false for a name it does not know. A subclass with actions of
  // its own asks the base first.
  virtual bool handleAction(const ActionData& action);

  // The Alignment flags named in a string ("LEFT|TOP", "CENTER", ...).
  static int parseAlignmentString(std::string_view text);

private:
  using TouchOperation = bool (BaseElement::*)(float, float);
  bool walkTouch(TouchOperation operation, float touchX, float touchY);
  void forwardToVisibleChilds(void (BaseElement::*hook)());
  BaseElement* childSlot(int childID) const;
};

// Computes drawX, drawY of the element from its position, its anchor and its
// parent's anchor point (the parent's drawX, drawY are taken as they are).
void calculateTopLeft(BaseElement* element);
// Pops the matrix preDraw() pushed, when it pushed one.
void restoreTransformations(BaseElement* element);
// Sets the GL colour back to opaque white when the element is tinted.
void restoreColor(BaseElement* element);
// Sets the GL blend function of a blending mode; BLENDING_UNCHANGED leaves it.
void applyBlendingMode(int mode);
