/*
 * Lets a test see which hooks ran and in what order: each override appends its name to a journal
 * that the test supplies, and quietOptions builds engine options with a chosen fixed frame length
 * and no logging to stderr.
 */
#pragma once
// A component that writes each hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/core.hpp"

namespace tarmac::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
    TARMAC_COMPONENT(Recorder)
    Journal* journal = nullptr;
    std::string label = "r";

    // A null journal, the default, drops the hook; otherwise label "r" and hook "Start" give
    // "r.Start".
    void note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
};

inline EngineOptions quietOptions(double frame = 0.02) {
    EngineOptions o;
    o.fixedFrameDuration = frame;
    o.logToStderr = false;
    return o;
}

}  // namespace tarmac::test
