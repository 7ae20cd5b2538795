// Exact time in quarter notes, as MusicXML gives it (a duration over the divisions per
// quarter). Sums that would leave 62 bits mark the value as overflowed instead of wrapping,
// so hostile input cannot turn into undefined arithmetic.
#pragma once
#include <cstdint>
#include <numeric>

namespace zmusicxml {

struct Rational {
    int64_t num = 0;
    int64_t den = 1;
    bool overflow = false;

    Rational() = default;
    Rational(int64_t n, int64_t d = 1) { set((__int128)n, (__int128)d); }

    static Rational Of(__int128 n, __int128 d, bool overflowed) {
        Rational r;
        r.set(n, d);
        r.overflow = r.overflow || overflowed;
        return r;
    }

    Rational operator+(const Rational& o) const {
        return Of((__int128)num * o.den + (__int128)o.num * den, (__int128)den * o.den,
                  overflow || o.overflow);
    }
    Rational operator-(const Rational& o) const {
        return Of((__int128)num * o.den - (__int128)o.num * den, (__int128)den * o.den,
                  overflow || o.overflow);
    }
    Rational operator*(const Rational& o) const {
        return Of((__int128)num * o.num, (__int128)den * o.den, overflow || o.overflow);
    }
    Rational operator/(const Rational& o) const {
        return Of((__int128)num * o.den, (__int128)den * o.num, overflow || o.overflow);
    }
    bool operator<(const Rational& o) const {
        return (__int128)num * o.den < (__int128)o.num * den;
    }
    bool operator>(const Rational& o) const { return o < *this; }
    bool operator<=(const Rational& o) const { return !(o < *this); }
    bool operator>=(const Rational& o) const { return !(*this < o); }
    bool operator==(const Rational& o) const { return num == o.num && den == o.den; }
    bool operator!=(const Rational& o) const { return !(*this == o); }

    // Host units (1024 per quarter), rounded to the nearest; exact says whether no rounding
    // was needed.
    int64_t units(bool* exact = nullptr) const {
        __int128 scaled = (__int128)num * 1024;
        if (exact) *exact = scaled % den == 0;
        __int128 q = scaled / den, r = scaled % den;
        if (2 * (r < 0 ? -r : r) >= den) q += scaled < 0 ? -1 : 1;
        return (int64_t)q;
    }

private:
    void set(__int128 n, __int128 d) {
        if (d == 0) {
            num = 0;
            den = 1;
            overflow = true;
            return;
        }
        if (d < 0) n = -n, d = -d;
        const __int128 kWide = (__int128)1 << 62;
        if (n < kWide && n > -kWide && d < kWide) {
            // The usual case: the gcd in 64 bits, several times faster than in 128.
            int64_t g = std::gcd((int64_t)n, (int64_t)d);
            if (g > 1) n /= g, d /= g;
        } else {
            __int128 a = n < 0 ? -n : n, b = d;
            while (b != 0) {
                __int128 t = a % b;
                a = b;
                b = t;
            }
            if (a > 1) n /= a, d /= a;
        }
        const __int128 kLimit = (__int128)1 << 62;
        if (n >= kLimit || n <= -kLimit || d >= kLimit) {
            num = 0;
            den = 1;
            overflow = true;
            return;
        }
        num = (int64_t)n;
        den = (int64_t)d;
    }
};

}  // namespace zmusicxml
