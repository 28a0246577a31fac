#pragma once
// Checks of the HTML pages the program writes: well-formed (every element closed in order, only the
// entities XML knows), and their text without the markup.
#include <string>

// Empty when the page is well-formed; otherwise what is wrong and where.
std::string HtmlWellFormedProblem(const std::string& html);
// The page's text: elements dropped, entities decoded, runs of white space as one blank.
std::string HtmlText(const std::string& html);
