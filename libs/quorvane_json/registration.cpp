/*
 * Converts a registration, players' records with the rating-list entries behind them, between the
 * application's types and the DTOs of the JSON form. Writing copies values and refuses nothing.
 * Reading rebuilds the values through the application's parsers and builders and appends refusals,
 * with their paths, to one `errors` vector that its functions share. It goes on past a refusal
 * where it can, so one pass may report several. `registration_from_dto` returns a result in either
 * case, so the caller has to look at `errors` before using it.
 */
#include "quorvane_json/registration.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_application/types.hpp"

namespace quorvane_json::registration {

namespace {

namespace app = quorvane_application;
using app::rating_report::inputs::CalendarDate;
using app::registration::details::Detail;
using app::registration::details::DetailValue;
using app::registration::entry::Entry;
using app::registration::entry::EntryKind;
using app::registration::list::Publisher;
using app::registration::list::RatingKind;
using app::registration::record::RecordedList;
using app::types::Title;
using dto::registration::EntryDto;
using dto::registration::EntryKindDto;
using dto::registration::RecordDto;
using dto::registration::RecordedListDto;
using dto::registration::RegistrationDto;
using dto::registration::SourceDto;
using dto::registration::TakenDto;
using dto::registration::TakenValueDto;
using error::FieldError;

constexpr std::string_view kInvalid = "JSN_INVALID_VALUE";

std::string at(const std::string& path, std::string_view key) { return fmt::format("{}.{}", path, key); }
// `at("registration", "records", 2)` gives `registration.records[2]`. The dot is written in any
// case, so `path` is expected not to be empty.
std::string at(const std::string& path, std::string_view key, std::size_t index) {
    return fmt::format("{}.{}[{}]", path, key, index);
}

void invalid(std::vector<FieldError>& errors, std::string path, std::string_view message) {
    errors.emplace_back(std::move(path), kInvalid, message);
}

// An empty kind becomes an absent member, and `entry_from_dto` leaves the entry's figures alone
// for an absent one. The braces fill the DTO by position, so their order must follow its
// declaration.
std::optional<EntryKindDto> kind_to_dto(const EntryKind& kind) {
    if (kind.empty()) return std::nullopt;
    return EntryKindDto{kind.rating, kind.games, kind.k, kind.inactive};
}

std::optional<std::string> title_code(const std::optional<Title>& title) {
    if (!title) return std::nullopt;
    return std::string(title->code());
}

/// Keeps the builder's entry when it succeeded; otherwise appends its refusal at the path and
/// keeps the entry as it was before the builder.
template <class Build>
void check(std::vector<FieldError>& errors, const std::string& path, Entry& entry, bool& failed, Build build) {
    // The builder gets a copy, since it is called on an rvalue and may use the entry up even when
    // it refuses. The original then stays usable for the checks that follow.
    auto built = build(Entry(entry));
    if (built.ok()) {
        entry = std::move(built).value();
        return;
    }
    errors.push_back(FieldError::of(path, built.error()));
    failed = true;
}

constexpr std::string_view kDateMessage = "a date is written YYYY-MM-DD";

std::optional<RecordedList> list_from_dto(const RecordedListDto& dto, const std::string& path,
                                          std::vector<FieldError>& errors) {
    namespace list = app::registration::list;
    // `errors` may already hold refusals from other parts of the registration, so success is
    // judged by whether the count grew and not by the vector being empty.
    const std::size_t before = errors.size();

    // The length 71 is the 7 characters of `sha256:` plus 64 digits, and the loop starts at 7 to
    // pass the prefix. `identity` is also the loop's condition, so the first wrong character ends
    // it. Upper-case A to F is refused.
    bool identity = dto.identity.size() == 71 && dto.identity.starts_with("sha256:");
    for (std::size_t i = 7; identity && i < dto.identity.size(); ++i) {
        const char c = dto.identity[i];
        identity = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    }
    if (!identity)
        invalid(errors, at(path, "identity"), "an identity is `sha256:` and 64 lower-case hexadecimal digits");

    const auto name_length = app::text::characters(dto.name);
    if (name_length < 1 || name_length > 100) invalid(errors, at(path, "name"), "a list's name has 1 to 100 characters");

    const std::optional<CalendarDate> date = CalendarDate::parse_with(dto.date, '-');
    if (!date) invalid(errors, at(path, "date"), kDateMessage);

    const auto date_source = list::date_source_from_word(dto.date_source);
    if (!date_source)
        invalid(errors, at(path, "date_source"), "a date's source is `file`, `declared` or `archive`");

    std::optional<list::Period> period;
    if (dto.period) {
        auto parsed = list::Period::parse(*dto.period);
        if (parsed.ok()) period = parsed.value();
        else invalid(errors, at(path, "period"), "a period is written YYYY-MM");
    }

    std::vector<RatingKind> ratings;
    for (std::size_t k = 0; k < dto.ratings.size(); ++k) {
        const auto kind = list::rating_kind_from_word(dto.ratings[k]);
        // Comparing with the last kept kind refuses repeats and wrong order in one test, and
        // relies on the enumerators being declared in the order the message gives. For `rapid`,
        // `standard`, `blitz` the second is refused at index 1 and not kept, so `blitz` is
        // compared with `rapid` and accepted.
        if (!kind || (!ratings.empty() && *kind <= ratings.back())) {
            invalid(errors, at(path, "ratings", k),
                    "the kinds of rating are `standard`, `rapid`, `blitz`, in this order, each once");
            continue;
        }
        ratings.push_back(*kind);
    }

    std::optional<list::KindSource> kind_source;
    if (dto.kind_source) {
        kind_source = list::kind_source_from_word(*dto.kind_source);
        if (!kind_source) invalid(errors, at(path, "kind_source"), "a kind's source is `declared` or `name`");
    }

    const auto format = list::list_format_from_word(dto.format);
    if (!format)
        invalid(errors, at(path, "format"), "a format is `fide-text`, `fide-xml` or `brenmoor-rating-list/1`");

    // The dereferences below depend on this return: an empty `date`, `date_source` or `format` has
    // appended an error above, so none of them is empty past this point.
    if (errors.size() != before) return std::nullopt;
    return RecordedList{dto.identity, dto.name, std::move(ratings), *date, period, *date_source, kind_source, *format};
}

/// The value of a taken detail when it suits the detail's kind.
std::optional<DetailValue> value_from_dto(Detail detail, const TakenValueDto& value) {
    namespace details = app::registration::details;
    // The detail decides which alternative is allowed: a number for a rating, text for anything
    // else. A mismatch gives nothing rather than a conversion, so the text "2400" is refused for a
    // rating.
    if (details::is_rating(detail)) {
        if (const auto* number = std::get_if<std::uint32_t>(&value.value)) return DetailValue{*number};
        return std::nullopt;
    }
    const auto* text = std::get_if<std::string>(&value.value);
    if (text == nullptr) return std::nullopt;
    if (detail == Detail::Title) {
        const std::optional<Title> title = Title::from_code(*text);
        if (!title) return std::nullopt;
        return DetailValue{*title};
    }
    if (text->empty()) return std::nullopt;
    return DetailValue{*text};
}

}  // namespace

// Records and taken details are written in the iteration order of their containers; reading them
// back demands strictly ascending players and details.
RegistrationDto registration_to_dto(const Registration& registration) {
    RegistrationDto dto;
    if (registration.rating) dto.rating = std::string(app::registration::conversion::word(*registration.rating));
    for (const auto& [player, record] : registration.records) {
        RecordDto out{player.value(), {}, {}};
        for (const auto& source : record.sources) {
            out.sources.push_back(SourceDto{source.publisher.name(), source.publisher.id_kind(), source.entry_id,
                                            list_to(source.list), entry_to_dto(source.entry), source.definition});
        }
        for (const auto& [detail, taken] : record.taken) {
            TakenDto taken_dto;
            taken_dto.detail = std::string(app::registration::details::word(detail));
            // Numbers stay JSON numbers and other values are written as text, the split that
            // `value_from_dto` expects when reading.
            if (const auto* number = std::get_if<std::uint32_t>(&taken.value.value))
                taken_dto.value.value = *number;
            else
                taken_dto.value.value = taken.value.display();
            taken_dto.publisher = taken.publisher.name();
            taken_dto.id_kind = taken.publisher.id_kind();
            taken_dto.list_identity = taken.list_identity;
            taken_dto.list_date = taken.list_date.display();
            // Kind and choice are set together or not at all; `registration_from_dto` refuses one
            // without the other.
            if (taken.rating) {
                taken_dto.kind = std::string(app::registration::list::word(taken.rating->first));
                taken_dto.choice = std::string(app::registration::conversion::word(taken.rating->second));
            }
            out.taken.push_back(std::move(taken_dto));
        }
        dto.records.push_back(std::move(out));
    }
    return dto;
}

// The counterpart of `list_from_dto`: enumerations go out as words, and an absent period or kind
// source stays absent.
RecordedListDto list_to(const RecordedList& list) {
    namespace words = app::registration::list;
    RecordedListDto dto;
    dto.identity = list.identity;
    dto.name = list.name;
    dto.date = list.date.display();
    dto.date_source = std::string(words::word(list.date_source));
    if (list.period) dto.period = list.period->display();
    for (RatingKind kind : list.ratings) dto.ratings.emplace_back(words::word(kind));
    if (list.kind_source) dto.kind_source = std::string(words::word(*list.kind_source));
    dto.format = std::string(words::word(list.format));
    return dto;
}

// The counterpart of `entry_from_dto`. Titles go out as codes, and `kind_to_dto` leaves an empty
// kind of rating absent.
EntryDto entry_to_dto(const Entry& entry) {
    EntryDto dto;
    dto.id = entry.id();
    dto.fide_id = entry.fide_id();
    dto.name = entry.name();
    dto.federation = entry.federation();
    if (entry.sex()) dto.sex = std::string(app::registration::entry::word(*entry.sex()));
    dto.title = title_code(entry.title());
    dto.women_title = title_code(entry.women_title());
    dto.other_titles = entry.other_titles();
    dto.foa_title = entry.foa_title();
    dto.birth_year = entry.birth_year();
    dto.standard = kind_to_dto(entry.kind(RatingKind::Standard));
    dto.rapid = kind_to_dto(entry.kind(RatingKind::Rapid));
    dto.blitz = kind_to_dto(entry.kind(RatingKind::Blitz));
    return dto;
}

// Builds the entry step by step, each `with_` call taking the entry so far. A refused step is
// recorded and passed over, so later fields are still checked, but the result is then empty.
std::optional<Entry> entry_from_dto(const Publisher& publisher, const EntryDto& dto, const std::string& path,
                                    std::vector<FieldError>& errors) {
    auto made = Entry::make(publisher, dto.id, dto.name);
    // Without a made entry the builders have nothing to work on, so this refusal ends the function
    // at once.
    if (!made.ok()) {
        errors.push_back(FieldError::of(at(path, "id"), made.error()));
        return std::nullopt;
    }
    Entry entry = std::move(made).value();
    bool failed = false;

    check(errors, at(path, "fide_id"), entry, failed,
          [&](Entry e) { return std::move(e).with_fide_id(dto.fide_id); });
    if (dto.federation)
        check(errors, at(path, "federation"), entry, failed,
              [&](Entry e) { return std::move(e).with_federation(*dto.federation); });
    if (dto.sex) {
        const auto sex = app::registration::entry::sex_from_word(*dto.sex);
        if (sex) {
            // `with_sex` gives back the entry itself and not a result to test, so `check` is not
            // needed.
            entry = std::move(entry).with_sex(sex);
        } else {
            invalid(errors, at(path, "sex"), "a sex is `male` or `female`");
            failed = true;
        }
    }
    if (dto.title) {
        // Two steps can refuse: an unknown code is refused here, and a known one can still be
        // refused by `with_title`. Both report at the same path.
        const std::optional<Title> title = Title::from_code(*dto.title);
        if (title) {
            check(errors, at(path, "title"), entry, failed, [&](Entry e) { return std::move(e).with_title(title); });
        } else {
            invalid(errors, at(path, "title"), "a title is one of FIDE's eight codes");
            failed = true;
        }
    }
    if (dto.women_title) {
        // The lookup is the one used for `title`, so a known code that is no women's title can
        // pass it; judging that is left to `with_women_title`.
        const std::optional<Title> title = Title::from_code(*dto.women_title);
        if (title) {
            check(errors, at(path, "women_title"), entry, failed,
                  [&](Entry e) { return std::move(e).with_women_title(title); });
        } else {
            invalid(errors, at(path, "women_title"), "a women's title is `WGM`, `WIM`, `WFM` or `WCM`");
            failed = true;
        }
    }
    check(errors, at(path, "other_titles"), entry, failed,
          [&](Entry e) { return std::move(e).with_other_titles(dto.other_titles); });
    check(errors, at(path, "foa_title"), entry, failed,
          [&](Entry e) { return std::move(e).with_foa_title(dto.foa_title); });
    check(errors, at(path, "birth_year"), entry, failed,
          [&](Entry e) { return std::move(e).with_birth_year(dto.birth_year); });

    const std::array<std::pair<RatingKind, const std::optional<EntryKindDto>*>, 3> kinds = {
        {{RatingKind::Standard, &dto.standard}, {RatingKind::Rapid, &dto.rapid}, {RatingKind::Blitz, &dto.blitz}}};
    for (const auto& [listed, figures] : kinds) {
        if (!*figures) continue;
        const RatingKind kind = listed;  // clang 14 cannot capture a structured binding in a lambda
        const std::string base = at(path, app::registration::list::word(kind));
        const EntryKindDto& given = **figures;
        // Rating, games and k go through separate checks, so each refusal gets its own path and a
        // refused rating does not stop the games from being checked.
        check(errors, at(base, "rating"), entry, failed,
              [&](Entry e) { return std::move(e).with_rating(kind, given.rating); });
        check(errors, at(base, "games"), entry, failed,
              [&](Entry e) { return std::move(e).with_games(kind, given.games); });
        check(errors, at(base, "k"), entry, failed, [&](Entry e) { return std::move(e).with_k(kind, given.k); });
        entry = std::move(entry).with_inactive(kind, given.inactive);
    }
    if (failed) return std::nullopt;
    return entry;
}

// Refused sources and taken details are left out of what is returned, while their record is still
// kept without them, so the result is complete only when no error was added.
Registration registration_from_dto(const RegistrationDto& section, const std::string& base,
                                   std::vector<FieldError>& errors) {
    namespace reg = app::registration;
    Registration registration;
    if (section.rating) {
        auto choice = reg::conversion::parse_rating_choice(*section.rating);
        if (choice.ok()) registration.rating = choice.value();
        else errors.push_back(FieldError::of(at(base, "rating"), choice.error()));
    }

    // Starts at 0, so a player number of 0 fails the order test as well as `PlayerId::make`.
    std::uint64_t highest = 0;
    for (std::size_t i = 0; i < section.records.size(); ++i) {
        const RecordDto& record_dto = section.records[i];
        const std::string record_path = at(base, "records", i);
        if (record_dto.player <= highest)
            invalid(errors, at(record_path, "player"), "records are ordered by participant, each participant at most once");
        // Taking the maximum keeps the bar up after a refusal: for players 5, 3, 4 both 3 and 4
        // are refused, since both are compared with 5.
        highest = std::max(highest, record_dto.player);
        const auto player = app::types::PlayerId::make(record_dto.player);
        if (!player.ok())
            errors.push_back(FieldError::of(at(record_path, "player"),
                                            app::errors::ApplicationError(app::errors::ZeroNumber{"player"})));

        reg::record::Record record;
        for (std::size_t j = 0; j < record_dto.sources.size(); ++j) {
            const SourceDto& source = record_dto.sources[j];
            const std::string source_path = at(record_path, "sources", j);
            auto publisher = Publisher::make(source.publisher, source.id_kind);
            if (!publisher.ok()) {
                errors.push_back(FieldError::of(at(source_path, "publisher"), publisher.error()));
                // An entry can be made only for a publisher, so the rest of this source is not
                // checked.
                continue;
            }
            std::optional<RecordedList> list = list_from_dto(source.list, at(source_path, "list"), errors);
            std::optional<Entry> entry =
                entry_from_dto(publisher.value(), source.entry, at(source_path, "entry"), errors);
            // Both conversions ran before this test, so errors from list and entry are reported
            // together.
            if (list && entry)
                record.sources.push_back(reg::record::Source{publisher.value(), source.entry_id, std::move(*list),
                                                             std::move(*entry), source.definition});
        }

        std::optional<Detail> previous;
        for (std::size_t k = 0; k < record_dto.taken.size(); ++k) {
            const TakenDto& taken = record_dto.taken[k];
            const std::string taken_path = at(record_path, "taken", k);
            const std::optional<Detail> detail = reg::details::detail_from_word(taken.detail);
            if (!detail) {
                invalid(errors, at(taken_path, "detail"), "a detail is one of the nine of D-9");
                // The value's type depends on the detail, so an unknown detail ends this item;
                // `previous` stays as it was.
                continue;
            }
            // An item out of order is refused but still read to the end, so its other errors are
            // reported. Unlike `highest`, `previous` follows the last known detail, even one out
            // of order.
            if (previous && *detail <= *previous)
                invalid(errors, at(taken_path, "detail"), "what was taken is ordered by detail, each detail at most once");
            previous = detail;

            const std::optional<DetailValue> value = value_from_dto(*detail, taken.value);
            if (!value)
                invalid(errors, at(taken_path, "value"),
                        "a value taken is a rating for a rating detail, one of FIDE's titles for `title`, and a text "
                        "otherwise");
            auto publisher = Publisher::make(taken.publisher, taken.id_kind);
            if (!publisher.ok()) errors.push_back(FieldError::of(at(taken_path, "publisher"), publisher.error()));
            const std::optional<CalendarDate> list_date = CalendarDate::parse_with(taken.list_date, '-');
            if (!list_date) invalid(errors, at(taken_path, "list_date"), kDateMessage);

            std::optional<std::pair<RatingKind, reg::conversion::RatingChoice>> rating;
            bool rating_ok = true;
            // Both absent is accepted and leaves `rating` empty. One alone is refused at the
            // item's own path, since the problem lies in the pair and not in a single field.
            if (taken.kind.has_value() != taken.choice.has_value()) {
                invalid(errors, taken_path, "a rating taken names both its kind and the choice");
                rating_ok = false;
            } else if (taken.kind) {
                const auto kind = reg::list::rating_kind_from_word(*taken.kind);
                auto choice = reg::conversion::parse_rating_choice(*taken.choice);
                if (kind && choice.ok()) {
                    rating = std::pair(*kind, choice.value());
                } else {
                    invalid(errors, taken_path, "a rating taken names a kind of rating and a value of the choice");
                    rating_ok = false;
                }
            }
            // `rating_ok` is needed beside `rating`, because an empty `rating` could mean either
            // that none was given or that it was refused. A detail that occurs twice replaces the
            // earlier one, its error already recorded.
            if (value && publisher.ok() && list_date && rating_ok)
                record.taken.insert_or_assign(
                    *detail, reg::record::Taken{publisher.value(), taken.list_identity, *value, *list_date, rating});
        }
        // A record without a valid player has no key to be stored under. One out of order is still
        // stored, and the same player given again replaces the earlier record, with the error
        // already recorded.
        if (player.ok()) registration.records.insert_or_assign(player.value(), std::move(record));
    }
    return registration;
}

}  // namespace quorvane_json::registration
