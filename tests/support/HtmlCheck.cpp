/*
 * Checks a page in one regex scan that matches tags, the doctype, a lone '<' and each '&' in
 * order; opening tags go on a stack and closing tags pop it. The text view strips markup by regex,
 * then decodes the same five entities.
 */
#include "tests/support/HtmlCheck.h"

#include <regex>
#include <vector>

namespace {

// "&amp;" is decoded last, so "&amp;lt;" yields "&lt;" rather than "<". The search resumes after
// the one-character replacement.
std::string Decoded(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::char_traits<char>::length(entity), character);
  return text;
}

}  // namespace

std::string HtmlWellFormedProblem(const std::string& html) {
  std::vector<std::string> open;
  // A '<' that cannot start a well-formed tag, such as one with an uppercase or unquoted
  // attribute, falls through to the bare '<' alternative and is reported as stray.
  const std::regex tag(R"(<(/?)([A-Za-z0-9]+)((?:\s+[a-z-]+="[^"<]*")*)\s*(/?)>|<!DOCTYPE html>|<|&)");
  const std::regex entity(R"(&(lt|gt|amp|quot|#39);)");
  for (std::sregex_iterator m(html.begin(), html.end(), tag), end; m != end; ++m) {
    const std::string whole = (*m)[0];
    const size_t at = static_cast<size_t>(m->position());
    if (whole == "&") {
      std::smatch e;
      const std::string rest = html.substr(at, 8);
      if (!std::regex_search(rest, e, entity) || e.position() != 0)
        return "an unknown entity at " + std::to_string(at);
      continue;
    }
    if (whole == "<") return "a stray '<' at " + std::to_string(at);
    if (whole[1] == '!' || (*m)[4] == "/") continue;
    if ((*m)[1] == "/") {
      // For "<p><b></p>" the stack holds p, b when "</p>" arrives at 6, giving "</p> closes <b> at
      // 6".
      if (open.empty() || open.back() != (*m)[2])
        return "</" + std::string((*m)[2]) + "> closes " +
               (open.empty() ? "nothing" : "<" + open.back() + ">") + " at " + std::to_string(at);
      open.pop_back();
    } else {
      open.push_back((*m)[2]);
    }
  }
  return open.empty() ? std::string() : "<" + open.back() + "> is never closed";
}

std::string HtmlText(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<style>[^<]*</style>|<[^>]*>"), " ");
  text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
  return Decoded(text);
}
