#pragma once
// The contract errors of the action engine.
//
//   try { auto back = rotateTo->Reverse(); } catch (const OrbKit::Actions::OrbNotImplementedError&) { ... }
//
// OrbNotImplementedError: Reverse() of an action that cannot be played backwards (absolute rotations,
//   absolute scales, fades and tints to a value).
// OrbArgumentError: a bad argument (a negative bound for OrbFastRandom, a missing child action in a
//   composite); paramName() names the argument.
#include <stdexcept>
#include <string>

namespace OrbKit::Actions {

class OrbNotImplementedError : public std::logic_error {
public:
    explicit OrbNotImplementedError(const std::string& what) : std::logic_error(what) {}
};

class OrbArgumentError : public std::invalid_argument {
public:
    OrbArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

}  // namespace OrbKit::Actions
