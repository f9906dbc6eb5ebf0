#pragma once

// Field encodings of the PAD record lines. Every encoder yields exactly its
// width from any value (empty codes become zeros, empty texts blanks, longer
// amounts and codes keep their rightmost digits) and never a CR, LF or tab.
// An amount longer than its field is also kept aside for the file frame,
// which reports it (ValoresExcedentes).

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace qorva::pad {

// Digits only, zero-filled on the left, the rightmost n kept (STRZERO).
QString Codigo(const QString &valor, int n);
QString Codigo(qint64 valor, int n);
// The absolute value in cents (rounded half away from zero), no sign,
// zero-filled, the rightmost n digits.
QString Valor(const Decimal &valor, int n = 13);
// "-" and the amount in n-1 digits for a negative value, else the amount in n.
// The sign is decided on the value rounded to cents: -0.004 is not negative.
QString ValorComSinal(const Decimal &valor, int n = 13);
// The separate sign of an amount: "-" below zero (after rounding to cents), else "+".
QString Sinal(const Decimal &valor);
// Cut to n characters and padded with blanks on the right; CR, LF and tab
// become blanks.
QString Texto(const QString &valor, int n);
// "ddmmyyyy".
QString Data(const QDate &data);
QString Zeros(int n);

// The same encodings appended as Windows-1252 bytes to a line being built,
// for files of hundreds of thousands of lines read through typed rows: the
// bytes equal those of the text encoders above for the same values.
namespace campos {
// Codigo: the digits of valor, zero-filled on the left, the rightmost n.
void codigo(QByteArray &linha, std::string_view valor, int n);
void codigo(QByteArray &linha, qint64 valor, int n);
// Valor of an amount in cents (an amount too wide is reported the same way).
void valor(QByteArray &linha, std::int64_t centavos, int n);
// ValorComSinal of an amount in cents: "-" and n-1 digits below zero.
void valorComSinal(QByteArray &linha, std::int64_t centavos, int n);
// ZeroEsquerda: the first n bytes, zero-filled on the left.
void zeroEsquerda(QByteArray &linha, std::string_view valor, int n);
// Texto: the first n bytes, CR, LF and tab as blanks, blanks on the right.
void texto(QByteArray &linha, std::string_view valor, int n);
// Line breaks and tabs replaced, then cleaned (TIRACARACTERTCE), then texto;
// worked on the Windows-1252 bytes themselves (a journal cleans hundreds of
// thousands of distinct descriptions).
void textoLimpo(QByteArray &linha, std::string_view valor, int n);
// Data: "ddmmyyyy", "30121899" for no date.
void data(QByteArray &linha, const QDate &d);
void repete(QByteArray &linha, char c, int n);

// The same encodings written into a field of n bytes already in place (a
// line sized once); each answers the byte after the field.
char *codigo(char *campo, std::string_view valor, int n);
char *valor(char *campo, std::int64_t centavos, int n);
char *valorComSinal(char *campo, std::int64_t centavos, int n);
char *zeroEsquerda(char *campo, std::string_view valor, int n);
char *texto(char *campo, std::string_view valor, int n);
char *repete(char *campo, char c, int n);
char *data(char *campo, const QDate &d);
} // namespace campos

// An amount that had more digits than its field: the court would read the
// rightmost digits as a different amount, so the run must say so.
struct ValorExcedente {
    Decimal valor;
    int digitos = 0; // the field's width
};
// The amounts that did not fit since the last call, on this thread (a run
// builds and writes its lines on one thread), and forgets them.
std::vector<ValorExcedente> ValoresExcedentes();

// Level of a 14-character expense-item code from its trailing zero groups
// (1 | 2 | 3 | 4 | 5-6 | 7-8 | 9-10 | 11-12 | 13-14): "1" to "8", "0" when
// the last group is not "00".
QString NivelRubrica(const QString &codigo);
// Level of a 13-character account code (1 | 2 | 3 | 4 | 5 | 6-7 | 8-9 |
// 10-11 | 12-13): "1" to "8", "9" for the deepest.
QString NivelConta(const QString &codigo);

} // namespace qorva::pad
