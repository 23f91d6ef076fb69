#pragma once

// The conversion between a document's registration section and the registration model. Writing
// cannot fail. Reading checks the form and vocabulary of every value, reports each problem as a
// field error at its path on the caller's list and goes on; a part with a problem is left out,
// so a section read while the list grew must not be used. The checks that need the whole
// section or the tournament are made when the content is reopened.

#include <optional>
#include <string>
#include <vector>

#include "quorvane_application/registration/entry.hpp"
#include "quorvane_application/registration/list.hpp"
#include "quorvane_application/registration/record.hpp"
#include "quorvane_json/dto/registration.hpp"
#include "quorvane_json/error.hpp"

namespace quorvane_json::registration {

using quorvane_application::registration::record::Registration;

/// The records of the section: records by participant, sources in their order, taken details
/// in the order of the details, an entry's kinds of rating only when they give a figure.
dto::registration::RegistrationDto registration_to_dto(const Registration& registration);
dto::registration::RecordedListDto list_to(const quorvane_application::registration::record::RecordedList& list);
dto::registration::EntryDto entry_to_dto(const quorvane_application::registration::entry::Entry& entry);

/// The section of the records; every problem is appended to `errors` at its path under `base`
/// ("registration.records[0].sources[1].list.date"), and the result is complete only when
/// nothing was appended.
Registration registration_from_dto(const dto::registration::RegistrationDto& section, const std::string& base,
                                   std::vector<error::FieldError>& errors);

/// The entry of the record for the publisher; nothing, with every problem appended, when any
/// value is refused. A refused identifier or name ends the reading at once.
std::optional<quorvane_application::registration::entry::Entry> entry_from_dto(
    const quorvane_application::registration::list::Publisher& publisher, const dto::registration::EntryDto& entry,
    const std::string& path, std::vector<error::FieldError>& errors);

}  // namespace quorvane_json::registration
