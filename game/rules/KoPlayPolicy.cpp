// Policy names. Depends on nothing else.
#include "game/rules/KoPlayPolicy.h"

#include <cstring>
#include <initializer_list>

namespace KoPlayPolicies {

// Turns policies into names and back; parse compares against name's own strings, so a new policy
// needs both a switch case and a place in this list.
bool parse(const char* name, KoPlayPolicy& policy) {
    for (KoPlayPolicy p : {KoPlayPolicy::Random, KoPlayPolicy::Greedy, KoPlayPolicy::Expectimax}) {
        if (std::strcmp(name, KoPlayPolicies::name(p)) == 0) {
            policy = p;
            return true;
        }
    }
    // An unknown name, or one in another case such as "Greedy", leaves policy untouched.
    return false;
}

const char* name(KoPlayPolicy policy) {
    switch (policy) {
    case KoPlayPolicy::Random: return "random";
    case KoPlayPolicy::Greedy: return "greedy";
    case KoPlayPolicy::Expectimax: return "expectimax";
    }
    return "?";
}

} // namespace KoPlayPolicies
