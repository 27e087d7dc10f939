#pragma once

#include "platform/PlistValue.h"

// What counts as the player's progress in the saved preferences, for the
// store's last good copy: a save that loses progress the copy holds does not
// replace it, unless the progress was reset on purpose.
namespace KeptProgress {

// Whether `save` keeps every piece of progress that `copy` holds: per level
// its wins, attempts and score never lower, its stars never lower unless
// its score is higher (a cloud save keeps the better score with its stars),
// its blue star, hint and opening never lost; drawings and seasons never
// locked again; the achievement counters never lower. A key missing from
// `save` reads as 0. Consumables (superpowers, hints, magnets) and settings
// go down in play and are not looked at.
bool keeps(const PlistValue::Dictionary& copy, const PlistValue::Dictionary& save);

}  // namespace KeptProgress
