#pragma once
// Two calls of the drive step into its partners, kept under the names the drive step uses.
#include "ai/car_ai.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"

namespace tarmac::partners {

// The CPU driver's steering angle.
inline float driverAngle(const CarAI& driver) { return driver.angle; }

// This client simulates the car (its network view is owned here).
inline bool replicationIsMine(const TesselBodyView_KVR_Custom& view) { return view.returnIsMine(); }

}  // namespace tarmac::partners
