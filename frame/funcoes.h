#pragma once

// Field and text routines shared by every export file, SQL filter and report.
// Each routine decides the exact characters of a fixed-width field, so their
// rules are kept to the character. None of them looks at the machine locale:
// upper-casing touches only a-z, "trim" means characters up to code 32, and a
// decimal separator is always passed in (default ',').
//
// Positions and lengths are clamped the way a string copy of the original
// platform clamps them: a negative or oversized width never throws.

#include "Decimal.h"

#include <QDate>
#include <QString>


namespace qorva {

// --- Cut, pad and repeat ---------------------------------------------------

// The first n characters of texto, padded on the right with blanks to n.
QString CompletaBranco(int n, const QString &texto);
// The first n characters of texto, padded on the left with "0" to n (no digit filter).
QString ZeroEsquerda(const QString &texto, int n);
// caractere repeated n times; empty when n <= 0.
QString Replica(int n, QChar caractere);
// The last n characters of texto (the whole text when it is shorter).
QString Direita(const QString &texto, int n);
// valor in decimal, zero-filled on the left to n, then its last n characters;
// a negative number keeps its sign inside the zeros: IntZero(-5, 4) == "00-5".
QString IntZero(qint64 valor, int n);

// --- Digit fields ----------------------------------------------------------

// Only the digits of texto, zero-filled on the left to n; a longer digit
// string loses its left end. The one digit field: a numeric field cleaned of
// points, accents and blanks first comes out the same, as cleaning never adds
// or drops a digit.
QString STRZERO(const QString &texto, int n);
// As STRZERO, but "x" and "X" (check letters) are kept as well.
QString STRZEROX(const QString &texto, int n);
// As STRZERO but keeps check letters, upper-cased: "1234-x" -> "01234X".
QString NUMERICOXTCE(const QString &campo, int Zeros);
QString SoNumero(const QString &texto);
QString TiraPonto(const QString &texto);
// Deletes every blank; other white space stays.
QString TiraEspaco(const QString &texto);

// --- Numbers and dates -----------------------------------------------------

// Fixed-point text with exactly casas decimals (0 to 18), at most 18
// significant digits, a half in the last place rounded away from zero, no
// thousands separator. More than 18 integer digits give exponent form ("1E20").
QString FormataDecimal(const Decimal &valor, int casas, QChar separador = QLatin1Char(','));
// For display only (an amount or percentage that is computed or written is a
// Decimal): a double is taken by its shortest round-trip text, so 1.005 is
// 1.005 and rounds to "1,01" rather than to the binary value just below it.
QString FormataDecimal(double valor, int casas, QChar separador = QLatin1Char(','));
// FormataDecimal read back as a number.
Decimal Arredonda(const Decimal &valor, int casas);
// For display only, as above.
double Arredonda(double valor, int casas);

// "ddmmyyyy". A null date stands for the platform's zero date and gives "30121899".
QString DataDDMMAAAA(const QDate &data);
// Number of days of the month; a month above 12 (or below 1) gives 31, as the
// day before the first of January does.
int UltimoDiaMes(int mes, int ano);
// True for an empty text and for every written form of the zero date or of an
// empty date mask ("30/12/1899", "00.00.0000", "00000000", "  /  /    ", ...).
bool DataVazia(const QString &texto);
// True when the text is empty or holds blanks only.
bool TextoVazio(const QString &texto);

// --- Cleaners --------------------------------------------------------------

// Accented Latin letters replaced by their plain letter; everything else unchanged.
QString TiraAcento(const QString &texto);
// Identifier cleaner: punctuation removed, accents removed, upper case, no blanks at all.
QString TIRACARACTER(const QString &texto);
// As TIRACARACTER, but single blanks survive (three blanks become two).
QString TIRACARACTERTCE(const QString &valor);
// Each tab, line feed or carriage return trims what was built so far and adds separador.
QString TrocaQuebraLinha(const QString &texto, const QString &separador);

// --- Filters and checks ----------------------------------------------------

// Check digits of a CPF given as exactly 11 digits; anything else is false.
bool ValidaCPF(const QString &cpf);
// Check digits of a CNPJ given as exactly 14 digits; anything else is false.
bool ValidaCNPJ(const QString &cnpj);

// --- Small conversions and files -------------------------------------------

QString BoolToSN(bool valor);
// True exactly for "S" (case-sensitive, no trimming).
bool SNToBool(const QString &texto);

// Whether the folder exists; with cria, missing folders (and parents) are
// created first and the answer says whether the folder exists afterwards.
bool VerificaPasta(const QString &pasta, bool cria = false);
// Whether a folder's text ends with a separator ('/' or '\\', as typed).
bool TerminaComSeparador(const QString &pasta);
// The folder without its final separators, so that a folder typed with or
// without them is the same folder; the root keeps its separator. Blanks are
// the caller's: nothing is trimmed here.
QString SemSeparadorFinal(const QString &pasta);
// Number of lines of a text file (CR LF, LF or CR end a line; a last line
// without an end counts; an empty file has 0). Throws AppError when the file
// cannot be read.
int ContaLinhas(const QString &arquivo);

} // namespace qorva
