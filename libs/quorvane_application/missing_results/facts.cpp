/*
 * Puts a pairing record into one fixed form, so that records built from the same games and rounds
 * in different orders compare equal, and spells read states as text.
 */
#include "quorvane_application/missing_results/facts.hpp"

#include <algorithm>
#include <utility>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::missing_results::facts {

std::string_view word(ReadState state) {
    switch (state) {
        case ReadState::Adjourned: return "ADJOURNED";
        case ReadState::NoResultYet: return "NO_RESULT_YET";
    }
    quorvane_core::unreachable("a read state outside its cases");
}

MissingResultsFacts::MissingResultsFacts(std::vector<ReadAsAdjourned> read_as_adjourned,
                                         std::vector<types::Round> earlier_rounds, bool last_round)
    : read_as_adjourned_(std::move(read_as_adjourned)), earlier_rounds_(std::move(earlier_rounds)),
      last_round_(last_round) {
    std::stable_sort(read_as_adjourned_.begin(), read_as_adjourned_.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first: 3, 1, 3
    // becomes 1, 3, 3 and then 1, 3.
    std::sort(earlier_rounds_.begin(), earlier_rounds_.end());
    earlier_rounds_.erase(std::unique(earlier_rounds_.begin(), earlier_rounds_.end()), earlier_rounds_.end());
}

}  // namespace quorvane_application::missing_results::facts
