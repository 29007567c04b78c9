#pragma once
// What a text that fails the list rule was probably meant to be, and what is
// wrong with it, for the explanations and the Bad values dialog.
//
// The suggestion is the accepted value that the text equals once ASCII case,
// spaces (space, tab, no-break space) and full stops are ignored ("m.a.",
// "M A" give "MA"); failing that, the only accepted value that the text is
// with one character doubled ("MAA", "NNY" give MA, NY) or with two
// neighbouring characters swapped ("YN" gives NY, "AM" gives MA), compared
// in the same way. Nothing else: a character changed, added or dropped
// gives no suggestion, since for short codes that is mostly another real
// code ("NJ", "CO" and "MD" are one letter from NY, CA and MA; "CAN" may
// well be Canada). Characters are code points; a byte that is not valid
// UTF-8 counts as one character. No value fits, or more than one: no
// suggestion. The empty text never has one.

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
