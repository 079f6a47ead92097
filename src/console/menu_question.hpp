// The question every menu asks: a prompt repeated with a refusal until the answer chooses a row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/colour.hpp"
#include "console/console.hpp"
#include "console/result.hpp"
#include "console/strings.hpp"

namespace trevalo {

struct MenuQuestion {
    std::string_view prompt;
    std::string_view refusal;  // printed on a line of its own after an answer that chooses nothing
    // The colours of the first prompt; every answer is followed by the plain colours, in which
    // the refusals and the prompts after them stand.
    ColourPair first_prompt_colours = prompt_colours;
};

// Whether a refusal reads "Choose 1-N" for a menu of N answers. The refusals are the program's
// fixed wording, so each menu checks its own against its table rather than building it.
constexpr bool refusal_counts(std::string_view refusal, std::size_t answers) {
    constexpr std::string_view lead = "Choose 1-";
    return refusal.starts_with(lead) && is_decimal_of(refusal.substr(lead.size()), answers);
}

namespace menu_question_detail {

template <class Answer, class Choose>
auto ask(Console& console, const MenuQuestion& question,
         Result<Answer> (Console::*read)(std::string_view), Choose choose)
    -> Result<decltype(choose(std::declval<const Answer&>()))> {
    console.set_colours(question.first_prompt_colours);
    for (;;) {
        TREVALO_TRY_VALUE(const Answer answer, (console.*read)(question.prompt));
        console.set_colours(plain_colours);
        if (const auto* chosen = choose(answer)) {
            return chosen;
        }
        console.print_line(question.refusal);
    }
}

}  // namespace menu_question_detail

// Asks for a number until choose(number) returns a row (a pointer), and returns that row.
template <class Choose>
auto ask_number_question(Console& console, const MenuQuestion& question, Choose choose) {
    return menu_question_detail::ask<float>(console, question, &Console::read_number, choose);
}

// Asks for a text until choose(text) returns a row (a pointer), and returns that row.
template <class Choose>
auto ask_text_question(Console& console, const MenuQuestion& question, Choose choose) {
    return menu_question_detail::ask<std::string>(console, question, &Console::read_text, choose);
}

// The first row, in the table's order, whose number equals the answer exactly; null when none
// does, so that 4.0 and +4 choose 4 and 1.5 chooses nothing.
template <class Row>
constexpr const Row* find_numbered(std::span<const Row> rows, float answer) {
    for (const Row& row : rows) {
        if (row.number == answer) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace trevalo
