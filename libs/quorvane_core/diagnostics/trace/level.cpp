#include "quorvane_core/diagnostics/trace/level.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::diagnostics::trace::level {

std::string_view keyword(TraceLevel level) {
    switch (level) {
        case TraceLevel::Off: return "OFF";
        case TraceLevel::Summary: return "SUMMARY";
        case TraceLevel::Decisions: return "DECISIONS";
        case TraceLevel::Full: return "FULL";
    }
    // Reached only by a value outside the enumerators, such as the 0xff that required_level
    // returns for a kind of 16 or more.
    unreachable("a case of the switch on level");
}

}  // namespace quorvane_core::diagnostics::trace::level
