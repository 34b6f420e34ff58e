#pragma once
// Tries the act library on its own object when it starts: a move to local (0, 0, 0) in 1 s, "mid" in the
// log, a 0.2 s pause, the manager's state in the log, a turn to (0, 0, 180) and a scale to 2 together in
// 1 s, then "Done" and the manager's state again.
#include "engine/core/Component.h"

class TestSpawn : public engine::Component {
public:
    void Start() override;
};
