// UtilityGame::Format: composite formatting as the platform's string formatting does it, with
// the invariant culture. Internally every error is a thrown FormatError, turned into the
// game's "Error Content!" at the top.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/utility_game.h"

namespace UtilityGame {

namespace {

// Carries no detail, because Format answers each failure with the same text.
struct FormatError {};

// value = 0.digits x 10^exp; zero has no digits.
struct Decimal {
    // Trim removes zeros at both ends: 1200 is "12" with exp 4, and 0.05 is "5" with exp -1.
    std::string digits;
    int exp = 0;
    bool negative = false;
    bool IsZero() const { return digits.empty(); }
};

// Restores the normal form after digits were built or changed. Each dropped leading zero moves the
// point, so exp falls by one; trailing zeros carry no value and leave exp alone. "0050" with exp 4
// becomes "5" with exp 2.
void Trim(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.exp -= int(lead);
    if (d.digits.empty()) d.exp = 0;
}

Decimal FromInteger(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0) return d;
    d.digits = std::to_string(magnitude);
    // The point stands after the last digit, so exp is the digit count and has to be taken before
    // Trim shortens the text.
    d.exp = int(d.digits.size());
    Trim(d);
    return d;
}

// "d.ddde+XX" style text to digits and exponent.
Decimal FromScientific(const char* text, bool negative) {
    Decimal d;
    d.negative = negative;
    const char* p = text;
    // Only digits are copied, so the decimal mark is skipped whatever character the locale uses.
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    int e = *p ? std::atoi(p + 1) : 0;
    // The text has one digit before the point and Decimal has none, so the exponent is one higher:
    // "1.25e+02" gives "125" with exp 3.
    d.exp = e + 1;
    Trim(d);
    return d;
}

// `significant` correctly rounded digits.
Decimal FromDouble(double v, int significant) {
    char buf[64];
    // The format prints one digit before the point, hence one less than `significant` after it.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    return FromScientific(buf, std::signbit(v));
}

// The shortest digits that read back as the same float or double.
Decimal Shortest(double v, bool isFloat) {
    char buf[64];
    // A float must be converted as a float: widened to double, 0.1f would need many more digits to
    // read back. The call writes no terminator, so one byte of the buffer is held back for it.
    std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf - 1, float(std::fabs(v)),
                                                     std::chars_format::scientific)
                                     : std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v),
                                                     std::chars_format::scientific);
    *r.ptr = '\0';
    return FromScientific(buf, std::signbit(v));
}

// Keeps `decimals` digits after the point; a dropped half rounds away from zero.
void RoundAt(Decimal& d, int decimals) {
    // `keep` counts the digits that stay. 12.345 is "12345" with exp 2, so two decimals keep four
    // digits, and the dropped '5' turns "1234" into "1235", which is 12.35.
    int keep = d.exp + decimals;
    // The value is too small to reach the last kept place: 0.004 at one decimal has keep -1 and
    // becomes zero. A keep of 0 goes on, since 0.05 at one decimal still rounds up to 0.1.
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    // Zero also leaves here, as it has no digits, which keeps the read on the next line in range.
    if (size_t(keep) >= d.digits.size()) return;
    bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
        if (i >= 0)
            ++d.digits[size_t(i)];
        else {
            // The carry ran past the first digit, or no digit was kept. 9.99 at one decimal goes
            // from "99" to "00" to "100" with exp 2, which is 10.
            d.digits.insert(0, "1");
            ++d.exp;
        }
    }
    Trim(d);
}

// Keeps `count` significant digits, rounding as above.
void RoundSignificant(Decimal& d, int count) {
    // The number of decimals may be negative: 1234 has exp 4, so two significant digits ask for -2
    // decimals and leave 1200.
    if (!d.IsZero()) RoundAt(d, count - d.exp);
}

// Puts back the zeros that Trim took: "12" with exp 4 gives "1200". A value below one gives an
// empty text, and the caller decides whether a "0" stands there.
std::string IntegerDigits(const Decimal& d) {
    if (d.exp <= 0) return "";
    std::string s = d.digits.substr(0, std::min(d.digits.size(), size_t(d.exp)));
    s.append(size_t(d.exp) - s.size(), '0');
    return s;
}

// Place i after the point is digit exp + i, and an index outside the digits is a zero: 0.05 with
// exp -1 gives "05" for two places. Further digits are cut, so rounding has to come first.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        int at = d.exp + i;
        s += at >= 0 && size_t(at) < d.digits.size() ? d.digits[size_t(at)] : '0';
    }
    return s;
}

// Expects bare digits without a sign. A comma goes in where the digits still to come are a
// multiple of three: 1234567 gets one before '2' and one before '5'.
std::string Group(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

bool IsInteger(const FormatArg& a) {
    using K = FormatArg::Kind;
    return a.kind == K::Int32 || a.kind == K::Int64 || a.kind == K::UInt64;
}

Decimal IntegerDecimal(const FormatArg& a) {
    if (a.kind == FormatArg::Kind::UInt64) return FromInteger(a.u, false);
    // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose magnitude does
    // not fit in int64_t.
    uint64_t magnitude = a.i < 0 ? uint64_t(0) - uint64_t(a.i) : uint64_t(a.i);
    return FromInteger(magnitude, a.i < 0);
}

// Zero never gets a sign. Callers that round pass the rounded value, so -0.001 with two decimals
// reads "0.00".
std::string Signed(const Decimal& d, std::string body) {
    return d.negative && !d.IsZero() ? "-" + body : body;
}

// Rounding comes before the split so that a carry can reach the whole part: 999.999 with two
// decimals and grouping becomes "1,000.00".
std::string Fixed(Decimal d, int decimals, bool grouped) {
    RoundAt(d, decimals);
    std::string whole = IntegerDigits(d);
    if (whole.empty()) whole = "0";
    if (grouped) whole = Group(whole);
    std::string out = whole;
    if (decimals > 0) out += "." + FractionDigits(d, decimals);
    return Signed(d, out);
}

// `minDigits` pads but never cuts: exponent 5 gives "E+005" with three digits, and -5 gives "E-05"
// with two.
std::string ExponentText(int e, char letter, int minDigits) {
    std::string digits = std::to_string(std::abs(e));
    if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), '0');
    return std::string(1, letter) + (e < 0 ? "-" : "+") + digits;
}

std::string Scientific(Decimal d, int decimals, char letter, int expDigits, bool trimZeros) {
    RoundSignificant(d, decimals + 1);
    int e = d.IsZero() ? 0 : d.exp - 1;
    std::string mantissa(1, d.IsZero() ? '0' : d.digits[0]);
    std::string frac;
    for (int i = 1; i <= decimals; ++i)
        frac += size_t(i) < d.digits.size() ? d.digits[size_t(i)] : '0';
    if (trimZeros)
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) mantissa += "." + frac;
    return Signed(d, mantissa + ExponentText(e, letter, expDigits));
}

// General form: plain unless the exponent is out of reach of `maxDigits`.
std::string General(Decimal d, int maxDigits, char letter) {
    if (d.IsZero()) return "0";
    // The lower bound keeps 0.0001 plain, as its exp is -3, while 0.00001 with exp -4 goes to the
    // exponent form.
    if (d.exp > maxDigits || d.exp < -3)
        return Scientific(d, int(d.digits.size()) - 1, letter, 2, true);
    std::string whole = IntegerDigits(d);
    if (whole.empty()) whole = "0";
    std::string frac;
    for (int at = std::max(d.exp, 0); size_t(at) < d.digits.size(); ++at)
        frac += d.digits[size_t(at)];
    // The loop above starts at the first stored digit, so the zeros between the point and that
    // digit are added here: 0.05 has exp -1 and needs one.
    if (d.exp < 0) frac.insert(0, size_t(-d.exp), '0');
    return Signed(d, frac.empty() ? whole : whole + "." + frac);
}

std::string Special(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// ---- custom patterns ("0.#", "#,##0", "0%", "pos;neg;zero") ----

std::vector<std::string> Sections(std::string_view pattern) {
    // Splits at semicolons that are neither quoted nor escaped. Quotes and backslashes stay in the
    // pieces because Custom reads them again. There is at least one section, which may be empty.
    std::vector<std::string> out(1);
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            c = pattern[++i];
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

std::string Custom(const FormatArg& a, std::string_view pattern) {
    // A float is taken to 7 significant digits and a double to 15, so the binary error of a value
    // such as 0.1f does not show.
    Decimal value = IsInteger(a) ? IntegerDecimal(a)
                                 : FromDouble(a.d, a.kind == FormatArg::Kind::Float ? 7 : 15);
    std::vector<std::string> sections = Sections(pattern);
    std::string section = sections[0];
    bool ownSign = false;  // the chosen section writes its own sign
    // An empty section falls back to the first one, which then gets the usual minus sign: -5 under
    // "0;;none" is "-5". The choice is made before rounding.
    if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        ownSign = true;
    } else if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }

    // First pass: the shape of the number.
    int intPlaces = 0, intZeros = -1, fracPlaces = 0, fracZeros = 0, percents = 0, scales = 0;
    bool inFraction = false, grouping = false, sawDigit = false;
    int pendingCommas = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        // Quoted and escaped characters are no placeholders, and an unclosed quote runs to the end
        // of the section. The second pass has to skip the same characters, or its places no longer
        // match these counts.
        if (c == '\'' || c == '"') {
            size_t end = section.find(c, i + 1);
            i = end == std::string::npos ? section.size() : end;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '0' || c == '#') {
            if (inFraction) {
                ++fracPlaces;
                // The last '0' sets how many decimals stay even when they are zero: "0.0#" allows
                // two and keeps at least one.
                if (c == '0') fracZeros = fracPlaces;
            } else {
                // A comma between digit places means grouping. Commas still pending at the point
                // or at the end divide by a thousand each, so "#,##0," shows 1234567 as "1,235".
                if (pendingCommas > 0 && sawDigit) grouping = true;
                pendingCommas = 0;
                // From the first '0' on, each place counts towards the least number of whole
                // digits, '#' included: "0##" asks for three.
                if (c == '0' && intZeros < 0) intZeros = 0;
                if (intZeros >= 0) ++intZeros;
                ++intPlaces;
                sawDigit = true;
            }
        } else if (c == ',') {
            if (!inFraction) ++pendingCommas;
        } else if (c == '.') {
            if (!inFraction) {
                scales += pendingCommas;
                pendingCommas = 0;
            }
            inFraction = true;
        } else if (c == '%') {
            ++percents;
        }
    }
    if (!inFraction) scales += pendingCommas;
    if (intZeros < 0) intZeros = 0;

    // Percent and scaling only move the point: 0.256 under "0%" goes from exp 0 to 2 and shows
    // "26%". Zero has to keep exp 0, or IntegerDigits would write extra zeros for it.
    if (!value.IsZero()) value.exp += 2 * percents - 3 * scales;
    RoundAt(value, fracPlaces);
    std::string whole = IntegerDigits(value);
    // Padding comes before grouping so that the added zeros are grouped too: 12 under "0,000" is
    // "0,012".
    if (int(whole.size()) < intZeros) whole.insert(0, size_t(intZeros - int(whole.size())), '0');
    if (grouping) whole = Group(whole);
    std::string frac = FractionDigits(value, fracPlaces);
    while (int(frac.size()) > fracZeros && frac.back() == '0') frac.pop_back();

    // Second pass: write it out, literals where they stand.
    std::string out;
    int placeholder = 0;
    size_t fracAt = 0;
    inFraction = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\'' || c == '"') {
            size_t end = section.find(c, i + 1);
            if (end == std::string::npos) end = section.size();
            out.append(section, i + 1, end - i - 1);
            i = end;
        } else if (c == '\\') {
            if (i + 1 < section.size()) out += section[++i];
        } else if (c == '0' || c == '#') {
            if (inFraction) {
                if (fracAt < frac.size()) out += frac[fracAt++];
            } else if (grouping) {
                if (placeholder++ == 0) out += whole;  // the grouped number stands at the first
            } else {
                // The first placeholder takes every digit beyond the pattern's own.
                int fromRight = intPlaces - placeholder++;
                // `at` is the digit that belongs to this place. For 12345 under "00-00" the first
                // place has at 1 and writes "12", and the others write 3, 4 and 5, giving
                // "123-45". A number shorter than the pattern makes `at` negative, and the place
                // writes nothing.
                int at = int(whole.size()) - fromRight;
                if (placeholder == 1) {
                    if (at >= 0) out.append(whole, 0, size_t(at) + 1);
                } else if (at >= 0) {
                    out += whole[size_t(at)];
                }
            }
        } else if (c == '.') {
            // The point appears only if decimals are left, so 5 under "0.#" is "5".
            if (!inFraction && !frac.empty()) out += '.';
            inFraction = true;
        } else if (c == ',') {
            // grouping and scaling marks write nothing
        } else {
            out += c;
        }
    }
    // The value is rounded by now, so -0.4 under "0" gets no sign. The minus goes in front of
    // leading literals too.
    if (!ownSign && value.negative && !value.IsZero()) out.insert(0, "-");
    return out;
}

// ---- one argument ----

std::string PlainInteger(const Decimal& d) {
    std::string digits = IntegerDigits(d);
    return Signed(d, digits.empty() ? "0" : digits);
}

// The shortest text that reads back as the same value: 0.1, 1E+15, 1E-05.
std::string RoundTrip(double v, bool isFloat) {
    Decimal d = Shortest(v, isFloat);
    // The limit for plain notation grows with the digits needed. As floats, 16777216 has eight
    // digits and stays plain, while 10000000 has one digit and exp 8 against a limit of 7, and
    // becomes 1E+07.
    return General(d, std::max(isFloat ? 7 : 15, int(d.digits.size())), 'E');
}

std::string FormatValue(const FormatArg& a, std::string_view spec) {
    using K = FormatArg::Kind;
    // Text and truth values ignore the format part, even one that would be an error for a number.
    if (a.kind == K::Text) return a.text;
    if (a.kind == K::Bool) return a.i ? "True" : "False";
    bool isInt = IsInteger(a);
    bool isFloat = a.kind == K::Float;
    // Infinity and NaN have no digits and would turn into zero as a Decimal, so they leave first.
    if (!isInt && !std::isfinite(a.d)) return Special(a.d);

    if (spec.empty()) return isInt ? PlainInteger(IntegerDecimal(a)) : RoundTrip(a.d, isFloat);

    // A standard format is one letter and an optional precision of up to nine digits.
    char letter = spec[0];
    bool standard =
        ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && spec.size() <= 10;
    int precision = -1;
    if (standard && spec.size() > 1) {
        int p = 0;
        auto [end, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
        // Other characters after the letter make it a custom pattern: "D2" is standard, "D2x" goes
        // to Custom.
        if (ec != std::errc() || end != spec.data() + spec.size())
            standard = false;
        else
            precision = p;
    }
    if (!standard) return Custom(a, spec);

    Decimal value = isInt ? IntegerDecimal(a) : Shortest(a.d, isFloat);
    // Clearing this bit makes an ASCII letter upper case. `letter` keeps the given case, which X,
    // E and G carry into their output.
    char upper = char(letter & ~0x20);
    switch (upper) {
        case 'D': {
            if (!isInt) throw FormatError{};
            std::string digits = IntegerDigits(value);
            // Precision is the least number of digits, and at least one is needed because zero has
            // none: 7 with D3 is "007", and 0 with D is "0".
            if (int(digits.size()) < std::max(precision, 1))
                digits.insert(0, size_t(std::max(precision, 1) - int(digits.size())), '0');
            return Signed(value, digits);
        }
        case 'X': {
            if (!isInt) throw FormatError{};
            // An Int32 is cut to 32 bits first, so -1 gives eight F digits instead of sixteen.
            uint64_t bits = a.kind == K::UInt64  ? a.u
                            : a.kind == K::Int32 ? uint64_t(uint32_t(int32_t(a.i)))
                                                 : uint64_t(a.i);
            char buf[32];
            std::snprintf(buf, sizeof buf, letter == 'x' ? "%llx" : "%llX",
                          (unsigned long long)bits);
            std::string digits = buf;
            if (int(digits.size()) < precision)
                digits.insert(0, size_t(precision - int(digits.size())), '0');
            return digits;
        }
        case 'F':
            return Fixed(value, precision < 0 ? 2 : precision, false);
        case 'N':
            return Fixed(value, precision < 0 ? 2 : precision, true);
        case 'P': {
            // Moving the point two places multiplies by 100, so 0.1234 becomes "12.34 %".
            if (!value.IsZero()) value.exp += 2;
            return Fixed(value, precision < 0 ? 2 : precision, true) + " %";
        }
        case 'C': {
            Decimal magnitude = value;
            magnitude.negative = false;
            std::string body = "\xC2\xA4" + Fixed(magnitude, precision < 0 ? 2 : precision, true);
            // Parentheses replace the minus sign. The test uses a rounded copy, so -0.001 prints
            // as a plain zero amount.
            Decimal rounded = value;
            RoundAt(rounded, precision < 0 ? 2 : precision);
            return value.negative && !rounded.IsZero() ? "(" + body + ")" : body;
        }
        case 'E':
            return Scientific(value, precision < 0 ? 6 : precision, letter, 3, false);
        case 'G': {
            char e = letter == 'g' ? 'e' : 'E';
            if (precision <= 0) {
                if (isInt) return PlainInteger(value);
                return General(value, std::max(isFloat ? 7 : 15, int(value.digits.size())), e);
            }
            // Rounding comes first because its carry can push the value into the exponent form:
            // 99.6 with G2 becomes 100 with exp 3 and prints as "1E+02".
            RoundSignificant(value, precision);
            return General(value, precision, e);
        }
        case 'R': {
            if (isInt) throw FormatError{};
            return RoundTrip(a.d, isFloat);
        }
        // A letter with no format of its own is an error, with or without a precision, and is not
        // tried as a custom pattern.
        default:
            throw FormatError{};
    }
}

std::string Pad(std::string text, int alignment) {
    // Width counts characters, not bytes: continuation bytes of UTF-8 take no room.
    int width = 0;
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    // A positive alignment puts the spaces in front and a negative one behind: "ab" at 5 gets
    // three leading spaces. Longer text is never cut.
    int fill = std::abs(alignment) - width;
    if (fill <= 0) return text;
    return alignment > 0 ? std::string(size_t(fill), ' ') + text
                         : text + std::string(size_t(fill), ' ');
}

// Needs at least one digit and leaves `pos` just after the last. `limit` itself is refused, and
// testing it after each digit keeps `n` from overflowing however long the digits run.
int ReadNumber(std::string_view f, size_t& pos, int limit) {
    if (pos >= f.size() || f[pos] < '0' || f[pos] > '9') throw FormatError{};
    long n = 0;
    while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9') {
        n = n * 10 + (f[pos++] - '0');
        if (n >= limit) throw FormatError{};
    }
    return int(n);
}

void SkipSpaces(std::string_view f, size_t& pos) {
    while (pos < f.size() && f[pos] == ' ') ++pos;
}

// Copies plain text and replaces each item in one pass, with `pos` on the next unread character.
// "{0,8:N1}" with 1234.5 reads index 0, alignment 8 and format "N1", and gives "1,234.5" behind
// one space.
std::string Compose(std::string_view f, const std::vector<FormatArg>& args) {
    std::string out;
    size_t pos = 0;
    while (pos < f.size()) {
        char c = f[pos++];
        if (c == '}') {
            if (pos < f.size() && f[pos] == '}') {
                out += '}';
                ++pos;
                continue;
            }
            throw FormatError{};
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (pos < f.size() && f[pos] == '{') {
            out += '{';
            ++pos;
            continue;
        }
        int index = ReadNumber(f, pos, 1'000'000);
        SkipSpaces(f, pos);
        int alignment = 0;
        if (pos < f.size() && f[pos] == ',') {
            ++pos;
            SkipSpaces(f, pos);
            bool left = pos < f.size() && f[pos] == '-';
            if (left) ++pos;
            alignment = ReadNumber(f, pos, 1'000'000) * (left ? -1 : 1);
            SkipSpaces(f, pos);
        }
        std::string spec;
        if (pos < f.size() && f[pos] == ':') {
            ++pos;
            while (pos < f.size() && f[pos] != '}') {
                // The first '}' ends the format part and a '{' in it is an error, so a pattern
                // cannot contain braces.
                if (f[pos] == '{') throw FormatError{};
                spec += f[pos++];
            }
        }
        if (pos >= f.size() || f[pos] != '}') throw FormatError{};
        ++pos;
        if (size_t(index) >= args.size()) throw FormatError{};
        out += Pad(FormatValue(args[size_t(index)], spec), alignment);
    }
    return out;
}

}  // namespace

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
    try {
        return Compose(format, args);
    } catch (...) {
        // Catches other exceptions besides FormatError and drops the text composed so far, so the
        // caller gets the whole result or only this message.
        return "Error Content!";
    }
}

std::string ConvertKMT(float num) {
    // Negative numbers leave here as well and are not shortened: -50000 stays "-50000".
    if (num < 10000.0f) return Format("{0}", {num});
    float step, unit;
    const char* suffix;
    if (num < 1'000'000.0f) {
        step = 100.0f, unit = 1'000.0f, suffix = "K";
    } else if (num < 1'000'000'000.0f) {
        step = 100'000.0f, unit = 1'000'000.0f, suffix = "M";
    } else if (num < 1'000'000'000'000.0f) {
        step = 100'000'000.0f, unit = 1'000'000'000.0f, suffix = "B";
    } else {
        step = 100'000'000'000.0f, unit = 1'000'000'000'000.0f, suffix = "T";
    }
    // Cut to one decimal of the unit, in float on purpose: the displayed unit is the one the
    // float arithmetic lands in.
    float t = std::trunc(num / step) * step;
    // `step` is a tenth of `unit`. For 56789, 567.89 is cut to 567, `t` is 56700 and `shown` 56.7,
    // giving "56.7K". The pattern omits a zero decimal, so 20000 reads "20K".
    float shown = t / unit;
    return Format("{0:0.#}", {shown}) + suffix;
}

}  // namespace UtilityGame
