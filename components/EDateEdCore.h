#pragma once

// Date rules of the date edit, kept apart from the widget so that they can be
// checked without a screen. "Today" is always handed in: completion and
// two-digit years depend on it.

#include <QDate>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace qorva::dateed {

// Date-time number: days since 30/12/1899 in the integer part. This value,
// the day before 1 January of year 1, means "no date".
inline constexpr double kDataVazia = -693594.0;

struct Formato {
    QChar separador = QLatin1Char('/');
    bool seculo = true;  // four-digit years
    int overCentury = 0; // pivot for one- and two-digit years (0..99; 0 = none)
};

// The locale's date separator: the first character of its short date format
// that is not a letter.
QChar separadorDoLocal(const QLocale &locale = QLocale());

// Qt input mask of the edit. Every digit is optional: the user may leave a
// field half typed and let completion fill it.
QString mascara(const Formato &f, QChar baseChar);

// Any text to "dd/mm/yyyy": only digits and separators count, day and month
// are cut or zero-filled to two digits, a short year takes its leading digits
// from today's year (or from the year a century before, past the pivot).
// An empty year becomes "0000".
QString normaliza(const QString &texto, const Formato &f, const QDate &hoje);

struct Partes {
    int dia = 0;
    int mes = 0;
    int ano = 0;
};
// Day, month and year at their fixed places of a normalised or shown text; an
// eight-character text has a two-digit year, placed in today's century.
Partes lePartes(const QString &texto, const QDate &hoje);

// No digit 1-9: all zeros or blanks.
bool textoVazio(const QString &texto);

// Where a click leaves the caret in the shown text: in a field with nothing
// typed yet, at the day, whatever part was clicked (typing there would fill
// the year first); otherwise where the click landed.
int posicaoDoClique(const QString &mostrado, int posicaoClicada);
// 1..12 only; February follows the Gregorian leap rule.
int diasDoMes(int mes, int ano);
bool valida(const Partes &p);

double paraNumero(const QDate &data);
// Invalid QDate for the empty date (and for numbers outside QDate's range).
QDate deNumero(double valor);
bool ehVazia(double valor);

// The date of a normalised text; the empty date when it is empty or invalid.
double converte(const QString &normalizado, const QDate &hoje);
// Fills what is missing from today and cuts what is too large: year 0 is this
// year, month 0 this month and above 12 December, day 0 today's day, a day
// past the month's end the month's last day.
QDate completa(const QString &normalizado, const QDate &hoje);

// "dd/mm/yyyy" (or "dd/mm/yy" without century) with the format's separator.
QString formata(const QDate &data, const Formato &f);
// The date as text; "00/00/0000" (or "00/00/00") for no date.
QString textoDaData(double valor, const Formato &f);

// What leaving the field does with the text the user left in it.
enum class Saida {
    Vazia,    // nothing typed: the field stays empty
    Completa, // the text is replaced by its completion
    Recusa    // invalid and completion is off: the focus stays
};
struct ResultadoSaida {
    Saida acao = Saida::Vazia;
    QString texto; // text to show (Completa)
    double valor = kDataVazia;
    QString motivo; // why it was refused, when the rule that refused it says
};
// recusaDiaInexistente: a whole day and month where the month does not have
// that day (31/02) is refused, with its reason, instead of being cut to the
// month's last day; the rest of the completion stays as it is.
ResultadoSaida avaliaSaida(const QString &mostrado, bool assumeDefault, const Formato &f, const QDate &hoje,
                           bool recusaDiaInexistente = false);

// --- Pop-up calendar -------------------------------------------------------

// Six weeks from the Sunday on or before the 1st of the active date's month.
struct GradeMes {
    QDate inicio;
    int coluna = 0; // cursor: column 0..6
    int linha = 1;  // cursor: row 1..6 (row 0 holds the day names)
    QDate dia(int coluna, int linha) const { return inicio.addDays(coluna + (linha - 1) * 7); }
};
GradeMes montaGrade(const QDate &ativa);

// Full month name and year, "Junho/2026", first letter capitalised.
QString tituloMes(const QDate &ativa, const QLocale &locale = QLocale());
// Sunday first.
std::array<QString, 7> nomesDias(const QLocale &locale = QLocale());

// The month arrows: Shift moves years, Ctrl (without Shift) ten years, else
// months. The day is cut to the length of the new month.
QDate mudaMes(const QDate &ativa, int passo, bool shift, bool ctrl);

// Top-left corner of the pop-up: below the edit unless it would run past the
// bottom of the work area (then above it), left-aligned with the edit unless
// it would run past the right edge (then right-aligned with it).
QPoint posicaoCalendario(const QPoint &cantoEdit, const QSize &tamanhoEdit, const QSize &tamanhoPopup,
                         const QRect &areaTrabalho);
// The same for any pop-up beside an edit, the sides chosen by the room a
// pop-up of the size `limiar` would need.
QPoint posicaoPopup(const QPoint &cantoEdit, const QSize &tamanhoEdit, const QSize &tamanhoPopup, const QSize &limiar,
                    const QRect &areaTrabalho);

} // namespace qorva::dateed
