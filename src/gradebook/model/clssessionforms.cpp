// Remote-ID normal forms, the numeric-answer cut and the multiple-choice label.
#include "clssession.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Adds one to a string of decimal digits; "99" becomes "100".
std::string incremented(std::string digits)
{
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (digits[size_t(i)] != '9') {
            ++digits[size_t(i)];
            return digits;
        }
        digits[size_t(i)] = '0';
    }
    return '1' + digits;
}

// digits (no leading zero) times 10^(exponent - digits + 1), written with
// `decimals` decimals, then up to `decimals` trailing zeros and a final "." dropped.
QString fixedText(const std::string &digits, int exponent, int decimals)
{
    const int shift = exponent - int(digits.size()) + 1;  // power of ten of the last digit
    std::string text = digits;
    if (shift >= 0) {
        text.append(size_t(shift), '0');
    } else {
        const int fraction = -shift;
        if (int(text.size()) <= fraction)
            text.insert(0, size_t(fraction - int(text.size()) + 1), '0');
        text.insert(text.size() - size_t(fraction), 1, '.');
    }
    // Pad to the asked number of decimals, as fixed notation would.
    const size_t dot = text.find('.');
    const int have = dot == std::string::npos ? 0 : int(text.size() - dot - 1);
    if (have < decimals) {
        if (dot == std::string::npos)
            text += '.';
        text.append(size_t(decimals - have), '0');
    }
    if (text.find('.') != std::string::npos) {
        int removed = 0;
        while (removed < decimals && text.back() == '0') {
            text.pop_back();
            ++removed;
        }
        if (text.back() == '.')
            text.pop_back();
    }
    return QString::fromStdString(text);
}

QString exponentText(const std::string &digits, int exponent, int figures)
{
    std::string mantissa = digits.substr(0, size_t(figures));
    if (mantissa.size() > 1)
        mantissa.insert(1, 1, '.');
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2)
        power.insert(0, 1, '0');
    return QString::fromStdString(mantissa + 'E' + (exponent < 0 ? '-' : '+') + power);
}

} // namespace

QString clsSession::normalizeClicker(QString clickerId)
{
    // Already normal, as nearly every stored ID is: keep the shared text.
    if (clickerId.size() >= 9 && clickerId.at(0) == QLatin1Char('#') && clickerId.indexOf(QLatin1Char('#'), 1) < 0)
        return clickerId;
    clickerId.remove(QLatin1Char('#'));
    while (clickerId.size() < 8)
        clickerId.prepend(QLatin1Char('0'));
    return QLatin1Char('#') + clickerId;
}

QString clsSession::deNormalizeClickerID(QString clickerId)
{
    clickerId.remove(QLatin1Char('#'));
    int zeros = 0;
    while (zeros < clickerId.size() && clickerId.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return QLatin1Char('#') + clickerId.mid(zeros);
}

// Works on the shortest decimal text of the value, so 0.29 keeps its two
// figures instead of losing one to binary rounding, as the live count does.
QString clsSession::doSigChanges(double value, unsigned int figures)
{
    const int m = figures == 0 ? 1 : int(qMin(figures, 64u));
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string all;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            all += text[i];
    }
    int exponent = std::stoi(text.substr(e + 1));
    const int decimals = qMax(m - exponent - 1, 0);
    std::string kept = all.substr(0, qMin(all.size(), size_t(m)));
    kept.resize(size_t(m), '0');
    const bool dropped = all.size() > size_t(m) && all.find_first_not_of('0', size_t(m)) != std::string::npos;
    // Towards minus infinity: a negative value that loses figures moves away from zero.
    if (value < 0 && dropped) {
        kept = incremented(kept);
        if (int(kept.size()) > m) {
            ++exponent;
        }
    }
    const bool allZeroTail = kept.find_first_not_of('0', 1) == std::string::npos;
    const bool tooLarge = exponent > 14 || (exponent == 14 && !(kept[0] == '1' && allZeroTail));
    const bool tooSmall = exponent < -14;
    const QString magnitude = (tooLarge || tooSmall) ? exponentText(kept, exponent, m)
                                                     : fixedText(kept, exponent, decimals);
    return value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

QString clsSession::voteLabel_MC(QString vote)
{
    static const QStringList labels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                       QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("?")};
    if (labels.contains(vote.trimmed().toUpper()))
        return vote;
    bool ok = false;
    const int number = vote.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 5)
        return QString();
    return labels.at(number - 1);
}
