/*
 * Points address into the action's own field; a null action gives null.
 */
#include "tillerkit/visual/PostLinkData.h"

PostLinkData::PostLinkData(Action* action, std::string_view name)
    : address(action != nullptr ? &action->actionTarget : nullptr), name(name), action_(action) {}
