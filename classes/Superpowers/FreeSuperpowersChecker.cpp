/*
 * Moves a gift from a push tag into the saved progress. A periodical update asks for the tag, the
 * answer is posted to the main thread, and there tagArrived has it split, checked and stored
 * before it resets the tag. splitTag and parseGift only compute from their arguments, so the
 * checks are over before the first preference is written and a rejected tag leaves the pending
 * gift as it was.
 */
#include "classes/Superpowers/FreeSuperpowersChecker.h"

#include <algorithm>

#include "classes/progress/KVBPreferences.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/PushClient.h"

namespace {

// Longer digit strings would not fit an int; no valid amount needs them.
constexpr std::size_t kMaxAmountDigits = 9;

// Gives none for an empty text, a sign, a space or a decimal point. The length check keeps
// std::stoi from throwing, as nine digits reach at most 999999999. Leading zeros pass, so "007" is
// 7.
std::optional<int> wholeNumber(const std::string& text) {
  if (text.empty() || text.size() > kMaxAmountDigits) return std::nullopt;
  if (text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(text);
}

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string capped(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte cut off. If it continues a character, the cut moves back to that
  // character's lead byte: with limit 120 and a three-byte character at 118 to 120, end becomes
  // 118 and the whole character goes.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

FreeSuperpowersChecker& FreeSuperpowersChecker::sharedChecker() {
  static FreeSuperpowersChecker* checker = new FreeSuperpowersChecker();
  return *checker;
}

void FreeSuperpowersChecker::registerForPeriodicalUpdates() {
  PeriodicalUpdateDispatcher* dispatcher = PeriodicalUpdateDispatcher::sharedDispatcher();
  if (dispatcher == nullptr) return;
  const auto& list = dispatcher->dispatchList();
  if (std::find(list.begin(), list.end(), this) == list.end()) {
    dispatcher->registerForPeriodicalUpdates(this);
  }
}

void FreeSuperpowersChecker::firePeriodicalUpdate() {
  // The posted task holds its own copy of the value, because the callback's reference need not
  // outlive the callback.
  PushClient::shared().requestTagValue(TAG, [](const std::optional<std::string>& value) {
    // Only the raw answer crosses threads; the saved progress is the main
    // thread's.
    MainThreadQueue::shared().post([value] { sharedChecker().tagArrived(value); });
  });
}

void FreeSuperpowersChecker::tagArrived(const std::optional<std::string>& raw) {
  if (!raw || raw->empty() || *raw == "0") return;
  if (!parseMetadata(splitTag(*raw))) Log::warning("a free gift tag that is not a gift is dropped");
  PushClient::shared().setTagValue(TAG, "0", "string");
}

bool FreeSuperpowersChecker::parseMetadata(const std::vector<std::string>& parts) {
  const long long max = Config::integer("free_gift_max_amount", DEFAULT_MAX_AMOUNT);
  // Clamping happens before the cast, so a setting of 0 or less becomes 1 and a huge one becomes
  // 1073741824, which still fits an int.
  const std::optional<Gift> gift =
      parseGift(parts, static_cast<int>(std::clamp(max, 1LL, 1LL << 30)));
  if (!gift) return false;
  KVBPreferences::sharedSetIntForKey(gift->amount, AMOUNT_KEY);
  if (!gift->header.empty()) KVBPreferences::sharedSetStringForKey(gift->header, HEADER_KEY);
  if (!gift->body.empty()) KVBPreferences::sharedSetStringForKey(gift->body, BODY_KEY);
  auto* preferences = KVBPreferences::sharedInstance();
  if (preferences != nullptr) {
    preferences->storeFreeSuperpowersGiftHash(preferences->giftHash());
  }
  KVBPreferences::sharedSavePreferences();
  return true;
}

std::optional<FreeSuperpowersChecker::Gift> FreeSuperpowersChecker::parseGift(
    const std::vector<std::string>& parts, int maxAmount) {
  // Only the start of the first part is compared, so "superpowers" matches too.
  if (parts.size() < 2 || parts[0].rfind("superpower", 0) != 0) return std::nullopt;
  const std::optional<int> amount = wholeNumber(parts[1]);
  if (!amount || *amount < 1 || *amount > maxAmount) return std::nullopt;
  Gift gift;
  gift.amount = *amount;
  if (parts.size() >= 3) gift.header = capped(parts[2], MAX_HEADER_BYTES);
  // Parts after the fourth are ignored, so a message that itself contains ";" ends there.
  if (parts.size() >= 4) gift.body = capped(parts[3], MAX_BODY_BYTES);
  return gift;
}

std::vector<std::string> FreeSuperpowersChecker::splitTag(const std::string& raw) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = raw.find(';', start);
    // At the last part end is npos, and the oversized count makes substr take the rest. "a;b"
    // gives "a" and "b", and a trailing ";" adds an empty part.
    parts.push_back(raw.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}
