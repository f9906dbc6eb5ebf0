#pragma once

// Rules of the numeric edit and of its pop-up calculator, kept apart from the
// widgets so that they can be checked without a screen.

#include <QChar>
#include <QLocale>
#include <QString>

namespace qorva::numed {

// The locale's decimal separator (a comma in Brazil).
QChar separadorDecimal(const QLocale &locale = QLocale());

// The value of a text: every digit and the first decimal separator count,
// anything else (thousands separators, blanks, signs, letters) is skipped; a
// text that starts with "-" is negative unless nothing was read.
double leValor(const QString &texto, QChar separador);

// The value with exactly `decimais` decimals and the locale's separator,
// without thousands separators ("1234567,50"); never "-0,00".
QString textoFixo(double valor, int decimais, const QLocale &locale = QLocale());
// The same with thousands separators ("1.234.567,50").
QString textoNumero(double valor, int decimais, const QLocale &locale = QLocale());

// The text, the caret and the selection of the edit.
struct Edicao {
    QString texto;
    int cursor = 0;
    int selInicio = 0;
    int selTamanho = 0;
};

enum class Resultado {
    Aplica,    // the edit takes `edicao` (it may be unchanged: a key dropped silently)
    Recusa,    // a beep; nothing changes
    Plataforma // copy, paste or cut: the edit's own handling
};
struct Efeito {
    Resultado resultado = Resultado::Aplica;
    Edicao edicao;
};

// Control characters the filter lets through.
inline constexpr char16_t kCopiar = 3;
inline constexpr char16_t kRetrocesso = 8;
inline constexpr char16_t kColar = 22;
inline constexpr char16_t kRecortar = 24;

// One typed character (a key or one of the control characters above).
// naoCabe: the character's width does not fit the room left in the field;
// numbers never scroll.
Efeito tecla(const Edicao &e, QChar k, int decimais, QChar separador, bool naoCabe);

// A pasted text in the edit's notation: the number it holds, sign kept,
// rounded to exactly `decimais` decimals. Empty when it holds no number.
QString textoColado(const QString &colado, int decimais, const QLocale &locale = QLocale());

// Number in the calculator's display: fifteen significant digits, an
// exponent for very large or small numbers ("1E-5"), "0" for zero.
QString formatoGeral(double valor, const QLocale &locale = QLocale());
// A display or entry text read back (the exponent form included); 0 when unreadable.
double valorDoVisor(const QString &texto, const QLocale &locale = QLocale());

// The four-function calculator: evaluation strictly left to right.
class Calculadora {
public:
    explicit Calculadora(const QLocale &locale = QLocale()) : FLocale(locale) {}

    static constexpr QChar kVezes = QChar(0xD7);
    static constexpr QChar kDividido = QChar(0xF7);

    // A fresh state loaded with the edit's value.
    void abre(double valor);

    enum class Acao { Nenhuma, Ok, Cancela };
    // A key of the keyboard ('\r' for Enter, QChar(27) for Esc, QChar(8) for
    // backspace); Ok and Cancela are left to the window.
    Acao tecla(QChar c);

    void entrada(QChar c);            // digit, separator or backspace
    void operador(QChar op);          // '+', '-', kVezes, kDividido
    void resultado();                 // "="
    void percentual();                // "%"
    void sinal();                     // +/-
    void limpaEntrada();              // CE
    void limpaTudo();                 // C
    // The number OK hands over; false while the display shows "E".
    bool valor(double &v) const;

    QString visor() const { return FVisor; }
    double acumulador() const { return FValBuffer; }
    QChar operadorPendente() const { return FOperator; }
    QString entradaAtual() const { return FLastEnter; }
    bool entradaMudou() const { return FEnterChanged; }

    static constexpr int kMaxEntrada = 14;

private:
    void reinicia();
    void aplica();
    void mostraAcumulador();
    double valorEntrada() const;

    QLocale FLocale;
    double FValBuffer = 0;
    QChar FOperator;
    QString FLastEnter;
    bool FEnterChanged = false;
    QString FVisor = QStringLiteral("0");
};

} // namespace qorva::numed
