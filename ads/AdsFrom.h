#pragma once
// The advertisement source of the analytics reports lives with analytics (which the advertising code reports
// to); this header lets advertising code include it from its own folder.
#include "analytics/AdsFrom.h"
