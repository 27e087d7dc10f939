#pragma once

#include <nlohmann/json.hpp>

// A campaign record as the promotion server sends it, 62 days before the
// release as the server's clock reads; `changes` amend it.
inline nlohmann::json promoRecord(const nlohmann::json& changes) {
  nlohmann::json r = {{"promo_id", "kvb3"},         {"device_id", "D1"},
                      {"shared_data", nullptr},     {"promo_active", true},
                      {"promo_time", "1448946000"}, {"server_time", "1443515788"},
                      {"email", nullptr},           {"tel", nullptr},
                      {"apple_link", "lk:app:42"}};
  if (changes.is_object()) r.update(changes);
  return r;
}
