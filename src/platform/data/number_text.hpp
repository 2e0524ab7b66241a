#pragma once
// Numbers in messages, written as precisely as the message needs to be true: a value read
// from a file as the file gave it (1.4, not 1 nor 1.400000), a worked-out value rounded but
// never across the limit it is compared with.
#include <string>

namespace tarmac {

// The shortest text that reads back as the same float: 1.4f gives "1.4", 8 gives "8".
std::string numberText(float value);

// `value` to two significant digits, or with as many more as it takes to stay on the same
// side of `bound` (and off it) as `value` is: 1.43 against 2 gives "1.4", 1.996 gives "1.996".
std::string numberTextAgainst(double value, double bound);

}  // namespace tarmac
