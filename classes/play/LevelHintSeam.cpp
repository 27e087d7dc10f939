#include "classes/play/LevelHintSeam.h"

#include <string>

#include "platform/Log.h"

void LevelHintSeam::loadHint(int pack, int level) {
  Log::debug("no recorded hint for level " + std::to_string(pack) + "-" + std::to_string(level));
}

void LevelHintSeam::startRecording(int /*pack*/, int /*level*/, bool /*candy*/, bool /*lamp*/) {
  Log::info("hints cannot be recorded yet");
}

void LevelHintSeam::addTouch(Vector /*position*/, int /*index*/, int /*type*/, float /*time*/) {}

void LevelHintSeam::finishRecording() {}

bool LevelHintSeam::hasProcessedHintFor(int /*pack*/, int /*level*/) const { return false; }

LevelHintSeam::Offer LevelHintSeam::notifyRestarted(int /*pack*/, int /*level*/) {
  return OFFER_NOTHING;
}

BaseElement* LevelHintSeam::showOfferPopup(BaseElement* /*view*/, Offer /*offer*/) {
  return nullptr;
}
