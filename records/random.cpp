#include "records/random.h"

#include <algorithm>

namespace pelmora {

int Roll(Random& random) { return PickBelow(random, 100) + 1; }

int PickBelow(Random& random, int n) {
    // Int(n * r); a value outside [0, 1) from a source that breaks its promise still picks a choice.
    const int value = static_cast<int>(n * random.Next());
    return std::clamp(value, 0, n - 1);
}

}  // namespace pelmora
