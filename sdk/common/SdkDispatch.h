#pragma once
// Delivery of SDK notifications: every stand-in SDK posts its notifications here, and they run on the main
// thread between frames, in the input step (frame step 2) of the first frame whose unscaled time has reached
// their due time, before any component of that frame runs. Notifications posted while others run wait for
// the next frame. SDK clocks are unscaled: a paused game (time scale 0) still gets its ads and reports.
//
//   SdkDispatch::Post(1.5, [] { onLoaded.Invoke(unit); });   // 1.5 s of unscaled time from now
//   SdkDispatch::Post(0, [] { ... });                           // next frame
//
// The queue belongs to the running engine and is dropped with it.
#include <functional>

namespace sdk {

class SdkDispatch {
public:
    static void Post(double delaySeconds, std::function<void()> notification);
    // The longest delay or duration a deployment may give a stand-in (seconds): a larger one (1e30) would
    // leave the game waiting for ever, so it is refused with a warning and the default used.
    static constexpr double kMaxConfiguredSeconds = 3600;
    // Notifications waiting to be delivered.
    static int Pending();
};

}  // namespace sdk
