#pragma once

#include <cstdint>
#include <memory>

// The one source of chance of the program. Every random choice goes through
// it, so a test (or a replay) that seeds it gets the same choices every run.
// The mapping from raw numbers to ranges is our own, so results do not depend
// on the standard library's distributions.
class Random {
 public:
   explicit Random(uint32_t seed = 5489u);
   ~Random();
   Random(const Random&) = delete;
   Random& operator=(const Random&) = delete;

   static Random& shared();

   void seed(uint32_t value);
   uint32_t nextUInt32();
   // 0 .. n - 1 (0 when n <= 0).
   int nextInt(int n);
   // lo .. hi inclusive.
   int rangeInt(int lo, int hi);
   // [0, 1).
   float nextFloat();
   // [lo, hi).
   float rangeFloat(float lo, float hi);

 private:
   // The standard Mersenne Twister, kept in the source file: <random> is
   // costly to compile and most users of this header only draw numbers.
   struct Engine;
   std::unique_ptr<Engine> engine_;
};
