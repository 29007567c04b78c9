#pragma once
// What a text that fails the list rule was probably meant to be, and what is
// wrong with it, for the explanations and the Bad values dialog.
//
// The suggestion is the accepted value that the text equals once ASCII case,
// spaces (space, tab, no-break space) and full stops are ignored ("m.a.",
// "M A" give "MA"); failing that, the only accepted value one character away
// from it, ignoring ASCII case (one character added, dropped or changed:
// "CX" gives "CA", "MAA" gives "MA"). Characters are code points; a byte that
// is not valid UTF-8 counts as one character. No value fits, or more than
// one ("NA" is one away from both MA and CA): no suggestion. The empty text
// never has one.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace griddata {

std::optional<std::string_view> SuggestAcceptedValue(std::string_view text,
                                                     std::span<const std::string_view> accepted);

// The sentence that says what is wrong with a text that fails the list rule,
// or empty: "It is empty.", "It differs from MA only in case.", "Did you mean
// NY?" (from the suggestion).
std::string ListRuleHint(std::string_view text, std::span<const std::string_view> accepted);

}  // namespace griddata
