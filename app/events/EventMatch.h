#pragma once
// One condition on an event's fields, as scripts and tests look events up in the event log.
#include <string>

namespace lw::app {

/// KEY=VALUE (or KEY~=VALUE: the field's text contains VALUE) against an event's fields.
struct EventMatch {
    std::string key;
    std::string value;
    bool contains = false;
};

}  // namespace lw::app
