/*
 * Turns value differences into the texts of a listing: each side is shown through the
 * presentation, secret parameters only as a marker of presence, and values that read alike but
 * differ in bytes are shown again with their hidden bytes. StoredBytesOf wraps a set of values as
 * the lookup the presentation uses to read other values of the same set, and DifferenceLine makes
 * one tab-separated line of a difference's text.
 */
#include "core/presentation/DifferenceText.h"

#include "core/domain/SectionCatalogue.h"

const char* const kAbsentValueText = "-";

TStoredBytesOf StoredBytesOf(const TParameterValues& values) {
  // The set is captured by reference, so it must outlive the returned function; an index with no
  // value gives an empty span.
  return [&values](int index) -> std::span<const uint8_t> {
    const std::vector<uint8_t>* bytes = values.Find(index);
    return bytes != nullptr ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>();
  };
}

TDifferenceText DifferenceText(const TValueDifference& d, const TPresentation& presentation,
                               const TStoredBytesOf& a, const TStoredBytesOf& b) {
  // A listing says that a password differs, never what it is.
  if (IsSecretParameter(d.Index))
    return {d.Index, presentation.DisplayName(d.Index), d.A ? kSecretValueText : kAbsentValueText,
            d.B ? kSecretValueText : kAbsentValueText};
  // A side with no value shows "-"; a present value goes through Present with its own set's
  // lookup.
  TDifferenceText text{d.Index, presentation.DisplayName(d.Index),
                       d.A ? presentation.Present(d.Index, *d.A, a) : kAbsentValueText,
                       d.B ? presentation.Present(d.Index, *d.B, b) : kAbsentValueText};
  // Values that read alike but differ in bytes no control shows say which bytes those are.
  if (d.A && d.B && text.A == text.B && *d.A != *d.B) {
    text.A = presentation.PresentWithHiddenBytes(d.Index, *d.A, a);
    text.B = presentation.PresentWithHiddenBytes(d.Index, *d.B, b);
  }
  return text;
}

std::vector<TDifferenceText> DifferenceTexts(const std::vector<TValueDifference>& differences,
                                             const TPresentation& presentation, const TStoredBytesOf& a,
                                             const TStoredBytesOf& b) {
  std::vector<TDifferenceText> out;
  out.reserve(differences.size());
  // One text per difference, in the differences' order.
  for (const TValueDifference& d : differences) out.push_back(DifferenceText(d, presentation, a, b));
  return out;
}

std::string DifferenceLine(const TDifferenceText& d) {
  // Fields come in the order index, name, A, B with no quoting.
  return std::to_string(d.Index) + '\t' + d.Name + '\t' + d.A + '\t' + d.B;
}
