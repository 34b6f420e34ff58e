#pragma once
// The advertisement source named in analytics reports. Value 1 belonged to another network and stays unused.
enum class AdsFrom : int { Admob = 0, Facebook = 2, Lion = 3, Max = 4 };

// "Admob", "Facebook", "Lion", "Max": the text of the "from" property.
inline const char* AdsFromName(AdsFrom from) {
    switch (from) {
        case AdsFrom::Admob:
            return "Admob";
        case AdsFrom::Facebook:
            return "Facebook";
        case AdsFrom::Lion:
            return "Lion";
        case AdsFrom::Max:
            return "Max";
    }
    return "Max";
}
