#pragma once

// Field routines: the exact characters of a fixed-width field of an export
// file or a report, cut, padded, filled with digits or cleaned. Their rules
// are kept to the character.
// None of them looks at the machine locale: upper-casing touches only a-z,
// "trim" means characters up to code 32. Positions and lengths are clamped
// the way a string copy of the original platform clamps them: a negative or
// oversized width never throws.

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

// --- Cleaners --------------------------------------------------------------

// Trimmed as the original platform trims: every character up to code 32 goes,
// and nothing else (a no-break space stays).
QString Apara(const QString &texto);
// Accented Latin letters replaced by their plain letter; everything else unchanged.
QString TiraAcento(const QString &texto);
// Identifier cleaner: punctuation removed, accents removed, upper case, no blanks at all.
QString TIRACARACTER(const QString &texto);
// As TIRACARACTER, but single blanks survive (three blanks become two).
QString TIRACARACTERTCE(const QString &valor);
// Each tab, line feed or carriage return trims what was built so far and adds separador.
QString TrocaQuebraLinha(const QString &texto, const QString &separador);

} // namespace qorva
