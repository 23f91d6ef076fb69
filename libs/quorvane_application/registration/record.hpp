#pragma once

// A tournament's registration section: for each participant the rating-list entries recorded
// for them and the details taken from those lists, and the rating choice in force. Nothing in
// the service makes or changes these records: a document's section is read, checked, carried
// by the tournament and written back as it was.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/registration/conversion.hpp"
#include "quorvane_application/registration/details.hpp"
#include "quorvane_application/registration/entry.hpp"
#include "quorvane_application/registration/list.hpp"
#include "quorvane_application/types.hpp"

namespace quorvane_application::registration::record {

using conversion::RatingChoice;
using details::Detail;
using details::DetailValue;
using entry::Entry;
using list::DateSource;
using list::KindSource;
using list::ListFormat;
using list::Period;
using list::Publisher;
using list::RatingKind;
using rating_report::inputs::CalendarDate;

/// A rating list as recorded with a source.
struct RecordedList {
    std::string identity;  // "sha256:" and 64 lower-case hexadecimal digits
    std::string name;      // 1 to 100 characters
    std::vector<RatingKind> ratings;  // strictly ascending
    CalendarDate date;
    std::optional<Period> period;
    DateSource date_source;
    std::optional<KindSource> kind_source;
    ListFormat format;

    bool operator==(const RecordedList&) const = default;
};

/// One entry recorded for a participant.
struct Source {
    Publisher publisher;
    std::string entry_id;
    RecordedList list;
    Entry entry;
    std::string definition;

    bool operator==(const Source&) const = default;
};

/// One detail taken for a participant (the detail is its key in the record).
struct Taken {
    Publisher publisher;
    std::string list_identity;
    DetailValue value;
    CalendarDate list_date;
    /// For a rating detail: the kind of rating taken and the choice in force when it was taken.
    std::optional<std::pair<RatingKind, RatingChoice>> rating;

    bool operator==(const Taken&) const = default;
};

/// One participant's record.
struct Record {
    std::vector<Source> sources;  // in the order read
    std::map<Detail, Taken> taken;

    bool operator==(const Record&) const = default;
};

/// The section; the default is the empty section.
struct Registration {
    std::map<types::PlayerId, Record> records;
    std::optional<RatingChoice> rating;

    bool empty() const { return records.empty() && !rating; }
    bool operator==(const Registration&) const = default;
};

}  // namespace quorvane_application::registration::record
