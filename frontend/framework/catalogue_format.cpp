/*
 * Expands printf-like placeholders in catalogue texts and strips access-key markers from captions.
 * FormatCatalogueText scans the format for each "%", picks the directive from the characters that
 * follow, and hands the next argument to one converter for that kind. A converter returns an empty
 * string for a missing or wrongly typed argument, so a bad argument only blanks its own slot.
 * Whole-number arguments first go through WholeNumber, which splits them by sign so that
 * NumberText can print each one with its own exact type.
 */
#include "frontend/framework/catalogue_format.h"

#include <QLocale>
#include <QMetaType>
#include <optional>

namespace korva::front {
namespace {

// A whole-number argument: negative values keep their signed form, others their unsigned form,
// so that every int64 and uint64 value is shown exactly.
struct TWholeNumber {
  // Negative selects which of the two values below holds the number; the other one stays 0.
  bool Negative = false;
  qlonglong NegativeValue = 0;
  qulonglong NonNegativeValue = 0;
};

// Only integer meta-types are taken; bool, double and strings give nullopt, so %d inserts nothing
// for the text "12". Signed types go through toLongLong: -5 gives {true, -5, 0} and 7 gives
// {false, 0, 7}.
std::optional<TWholeNumber> WholeNumber(const QVariant& arg) {
  switch (arg.metaType().id()) {
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: {
      const qlonglong value = arg.toLongLong();
      if (value < 0) return TWholeNumber{true, value, 0};
      return TWholeNumber{false, 0, static_cast<qulonglong>(value)};
    }
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return TWholeNumber{false, 0, arg.toULongLong()};
    default:
      return std::nullopt;
  }
}

// A null grouping prints plain digits; a locale prints with its group separator, so 1234567
// becomes "1,234,567" under the C locale once grouping is on.
QString NumberText(const TWholeNumber& number, const QLocale* grouping) {
  if (grouping == nullptr) {
    return number.Negative ? QString::number(number.NegativeValue)
                           : QString::number(number.NonNegativeValue);
  }
  return number.Negative ? grouping->toString(number.NegativeValue)
                         : grouping->toString(number.NonNegativeValue);
}

QString TextArg(const QVariant* arg) {
  if (arg == nullptr) return {};
  const int type = arg->metaType().id();
  // A QChar is also taken as text, so %s accepts a single character.
  if (type == QMetaType::QString || type == QMetaType::QChar) return arg->toString();
  return {};
}

QString DecimalArg(const QVariant* arg) {
  if (arg == nullptr) return {};
  const auto number = WholeNumber(*arg);
  return number ? NumberText(*number, nullptr) : QString();
}

QString UnsignedArg(const QVariant* arg) {
  if (arg == nullptr) return {};
  const auto number = WholeNumber(*arg);
  // %u inserts nothing for -3, instead of printing it wrapped round as an unsigned value.
  if (!number || number->Negative) return {};
  return QString::number(number->NonNegativeValue);
}

QString GroupedArg(const QVariant* arg) {
  if (arg == nullptr) return {};
  QLocale locale;
  // Clearing OmitGroupSeparator forces grouping even for a locale that leaves it out by default,
  // as the C locale does.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  if (const auto number = WholeNumber(*arg)) return NumberText(*number, &locale);
  const int type = arg->metaType().id();
  if (type == QMetaType::Double || type == QMetaType::Float) {
    // A floating value is rounded to no decimals, so 1234.6 gives "1,235" under the C locale.
    return locale.toString(arg->toDouble(), 'f', 0);
  }
  return {};
}

}  // namespace

QString FormatCatalogueText(const QString& format, const QVariantList& args) {
  QString result;
  result.reserve(format.size());
  qsizetype nextArg = 0;
  // takeArg advances even past the end, so each directive after the last argument still uses up a
  // position and gets nullptr.
  const auto takeArg = [&]() -> const QVariant* {
    const qsizetype index = nextArg++;
    return index < args.size() ? &args[index] : nullptr;
  };
  const QStringView text(format);
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype percent = text.indexOf(u'%', pos);
    if (percent < 0) {
      result += text.sliced(pos);
      break;
    }
    result += text.sliced(pos, percent - pos);
    // The remainder after "%". It is empty when "%" ends the format; then no branch below matches
    // and the "%" is kept.
    const QStringView directive = text.sliced(percent + 1);
    if (directive.startsWith(u'%')) {
      result += u'%';
      pos = percent + 2;
    } else if (directive.startsWith(u's')) {
      result += TextArg(takeArg());
      pos = percent + 2;
    } else if (directive.startsWith(u'd')) {
      result += DecimalArg(takeArg());
      pos = percent + 2;
    } else if (directive.startsWith(u'u')) {
      result += UnsignedArg(takeArg());
      pos = percent + 2;
    } else if (directive.startsWith(u".0n")) {
      result += GroupedArg(takeArg());
      // Skips the "%" plus ".0n", four characters in all.
      pos = percent + 4;
    } else {
      // For an unknown sequence only the "%" is copied and scanning resumes right after it, so
      // "%x" stays "%x" and uses up no argument.
      result += u'%';
      pos = percent + 1;
    }
  }
  return result;
}

// Single pass: "&&" yields "&" and skips both characters, while a lone or trailing "&" is dropped.
// "Save && &Exit" becomes "Save & Exit".
QString StripAccessKeys(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != u'&') {
      plain += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
      plain += u'&';
      ++i;
    }
  }
  return plain;
}

}  // namespace korva::front
