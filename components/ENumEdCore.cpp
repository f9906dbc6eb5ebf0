/*
 * Turns keys, pasted text and calculator input into numbers and texts, with no widget involved.
 * The edit side keeps no state: tecla takes the text, caret and selection and hands back a changed
 * copy with a verdict, while leValor reads a text and formata writes one. The calculator side is a
 * small state machine: Calculadora::tecla sends each key to an operation, and these work on an
 * accumulator, a pending operator, the number being typed and the display text. A display of "E"
 * is itself the error state, which mostraAcumulador and valor test for.
 */
#include "ENumEdCore.h"

#include <QRegularExpression>

#include <cmath>

namespace qorva::numed {

namespace {

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Looks at the text after rounding, so -0.004 written with two decimals counts as zero although
// the value is not.
bool temDigitoNaoZero(const QString &s)
{
    for (QChar c : s) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

QString formata(double valor, int decimais, const QLocale &locale, bool separadores)
{
    // The options are set on a copy, since the caller's locale is const.
    QLocale l = locale;
    l.setNumberOptions(separadores ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString s = l.toString(valor, 'f', qMax(0, decimais));
    // A value that rounds to zero shows no sign.
    if (!temDigitoNaoZero(s) && !s.isEmpty() && !ehDigito(s.at(0)))
        s.remove(0, 1);
    return s;
}

// Adds one unit at the last place of a string of digits.
QString somaUm(QString digitos)
{
    // The carry runs from the right: "129" becomes "130", each 9 turning to 0 until a smaller
    // digit takes the unit.
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos.at(i) == QLatin1Char('9')) {
            digitos[i] = QLatin1Char('0');
        } else {
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
            return digitos;
        }
    }
    // Reached when the digits were all 9 or there were none: "999" becomes "1000", one character
    // longer, so callers must count places from the right.
    return QLatin1Char('1') + digitos;
}

} // namespace

QChar separadorDecimal(const QLocale &locale)
{
    const QString s = locale.decimalPoint();
    // Just the first character is used, because the rest of the code compares the separator as a
    // single QChar. A locale without one gets the comma.
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

double leValor(const QString &texto, QChar separador)
{
    // The leading zero lets ",5" be read as 0.5 and an empty text as 0. With a comma as separator,
    // "-1.234,50" is gathered as "01234.50" and gives -1234.5.
    QString numero = QStringLiteral("0");
    bool temSeparador = false;
    for (QChar c : texto) {
        if (ehDigito(c)) {
            numero += c;
        } else if (c == separador && !temSeparador) {
            numero += QLatin1Char('.');
            temSeparador = true;
        }
    }
    double v = numero.toDouble();
    if (numero != QLatin1String("0") && texto.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

QString textoFixo(double valor, int decimais, const QLocale &locale)
{
    return formata(valor, decimais, locale, false);
}

QString textoNumero(double valor, int decimais, const QLocale &locale)
{
    return formata(valor, decimais, locale, true);
}

// The checks run in a fixed order: width, filter, sign, separator, full decimals, clipboard, and
// last the edit itself. Changes go into the copy r, so a refusal can return e as it came.
Efeito tecla(const Edicao &e, QChar k, int decimais, QChar separador, bool naoCabe)
{
    Edicao r = e;
    const bool negativo = leValor(e.texto, separador) < 0;
    const double valor = leValor(e.texto, separador);
    const bool nadaSelecionado = e.selTamanho == 0;
    // An empty text counts as wholly selected too (0 == 0). That is how a "-" can be typed into an
    // empty field instead of being taken as a sign toggle.
    const bool tudoSelecionado = e.selTamanho == e.texto.size();
    const QChar menos = QLatin1Char('-');

    // Width: numbers never scroll.
    if ((k == QLatin1Char(',') || k == QLatin1Char('.') || k == menos || ehDigito(k)) && nadaSelecionado
        && !(k == menos && negativo) && naoCabe)
        return {Resultado::Aplica, e};

    // Filter.
    if (k == QLatin1Char(',') || k == QLatin1Char('.'))
        k = separador;
    const bool controle = k == QChar(kCopiar) || k == QChar(kRetrocesso) || k == QChar(kColar)
                          || k == QChar(kRecortar);
    if (!(controle || k == separador || k == menos || ehDigito(k)))
        return {Resultado::Recusa, e};
    // Nothing can be typed in front of the minus sign.
    if (negativo && e.cursor == 0 && nadaSelecionado && k != menos)
        return {Resultado::Recusa, e};
    if (k == separador && decimais == 0)
        return {Resultado::Recusa, e};

    // The minus sign toggles the sign where the caret stands.
    if (k == menos && !tudoSelecionado) {
        r.selInicio = r.selTamanho = 0;
        // The caret moves with the text so that it stays between the same digits: "12" with the
        // caret at 2 becomes "-12" with the caret at 3. A zero value keeps its text and merely
        // loses the selection.
        if (valor > 0) {
            r.texto.prepend(menos);
            r.cursor = e.cursor + 1;
        } else if (valor < 0) {
            r.texto.remove(0, 1);
            r.cursor = qMax(0, e.cursor - 1);
        }
        r.selInicio = r.cursor;
        return {Resultado::Aplica, r};
    }

    if (k == separador && !tudoSelecionado) {
        const qsizetype p = e.texto.indexOf(separador);
        if (p >= 0) {
            // A second separator is not inserted; the key jumps to just after the one already
            // there.
            r.cursor = static_cast<int>(p) + 1;
            r.selInicio = r.cursor;
            r.selTamanho = 0;
            return {Resultado::Aplica, r};
        }
        // What stands right of the caret becomes the decimals, so the surplus is cut first. With
        // two decimals, "12345" and the caret at 2 is cut to "1234" and then becomes "12,34".
        if (r.texto.size() - r.cursor > decimais)
            r.texto.truncate(r.cursor + decimais);
    }

    // The decimal part keeps its length: a digit typed inside a full one
    // pushes its last digit out, one typed at its end is refused. Backspace
    // and the clipboard keys leave the text as it is.
    if (ehDigito(k) && nadaSelecionado) {
        const qsizetype p = r.texto.indexOf(separador);
        // With two decimals, a 9 typed right after the comma of "1,23" drops the 3 and gives
        // "1,92".
        if (p >= 0 && r.cursor > p && r.texto.size() - p - 1 >= decimais) {
            if (r.cursor < r.texto.size())
                r.texto.chop(1);
            else
                return {Resultado::Recusa, e};
        }
    }

    if (k == QChar(kCopiar) || k == QChar(kColar) || k == QChar(kRecortar))
        return {Resultado::Plataforma, e};

    // The key is typed: over the selection, else at the caret.
    if (!nadaSelecionado) {
        // Backspace also comes through here when there is a selection: the removal is then its
        // whole effect.
        r.texto.remove(e.selInicio, e.selTamanho);
        r.cursor = e.selInicio;
    } else if (k == QChar(kRetrocesso)) {
        if (r.cursor > 0) {
            r.texto.remove(r.cursor - 1, 1);
            --r.cursor;
        }
    }
    if (k != QChar(kRetrocesso)) {
        // QString::insert past the end would fill the gap with blanks, so the caret is held within
        // the text.
        r.cursor = qMin(r.cursor, static_cast<int>(r.texto.size()));
        r.texto.insert(r.cursor, k);
        ++r.cursor;
    }
    r.selInicio = r.cursor;
    r.selTamanho = 0;
    return {Resultado::Aplica, r};
}

QString textoColado(const QString &colado, int decimais, const QLocale &locale)
{
    const QString t = colado.trimmed();
    const QChar sep = separadorDecimal(locale);
    // Exponent notation is tested first because the digit scan below skips letters and would read
    // "1,5E3" as 1,53. In this form a comma and a dot both serve as the decimal mark.
    static const QRegularExpression exponencial(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)[eE][+-]?\\d+$"));
    if (exponencial.match(t).hasMatch()) {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // A number too large for a double gives an empty text, the same answer as for a text
        // without a number.
        return ok && std::isfinite(v) ? textoFixo(v, decimais, locale) : QString();
    }
    QString inteira, fracao;
    bool temSeparador = false, temDigito = false;
    for (QChar c : t) {
        if (ehDigito(c)) {
            (temSeparador ? fracao : inteira) += c;
            temDigito = true;
        } else if (c == sep && !temSeparador) {
            temSeparador = true;
        }
    }
    if (!temDigito)
        return {};
    // Rounded on the digits themselves: half a unit goes up, exactly.
    const int d = qMax(0, decimais);
    bool sobe = false;
    if (fracao.size() > d) {
        // Only the first dropped digit decides: "1,2349" with two decimals looks at the 4 and
        // stays at 1,23.
        sobe = fracao.at(d) >= QLatin1Char('5');
        fracao.truncate(d);
    }
    fracao = fracao.leftJustified(d, QLatin1Char('0'));
    // Both parts are joined so that a carry can cross the separator: "9,995" with two decimals
    // gives "999", then "1000", which is split again as "10,00".
    QString digitos = inteira + fracao;
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    if (sobe)
        digitos = somaUm(digitos);
    QString parteInteira = digitos.left(digitos.size() - d);
    while (parteInteira.size() > 1 && parteInteira.startsWith(QLatin1Char('0')))
        parteInteira.remove(0, 1);
    if (parteInteira.isEmpty())
        parteInteira = QStringLiteral("0");
    QString r = parteInteira;
    if (d > 0)
        r += sep + digitos.right(d);
    // The sign is put back last, and only on a non-zero result, so "-0,001" with two decimals
    // gives "0,00".
    if (t.startsWith(QLatin1Char('-')) && temDigitoNaoZero(r))
        r.prepend(QLatin1Char('-'));
    return r;
}

QString formatoGeral(double valor, const QLocale &locale)
{
    if (valor == 0)
        return QStringLiteral("0");
    const QString s = QString::number(valor, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mantissa = e < 0 ? s : s.left(e);
    mantissa.replace(QLatin1Char('.'), separadorDecimal(locale));
    if (e < 0)
        return mantissa;
    // Passing the exponent through an int drops its plus sign and leading zeros: "1e-05" becomes
    // "1E-5" and "1e+20" becomes "1E20".
    return mantissa + QLatin1Char('E') + QString::number(s.mid(e + 1).toInt());
}

double valorDoVisor(const QString &texto, const QLocale &locale)
{
    QString t = texto.trimmed();
    t.replace(separadorDecimal(locale), QLatin1Char('.'));
    // An entry may stop at the separator; "12," is read as 12.
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t.startsWith(QLatin1String("-.")))
        t.insert(1, QLatin1Char('0'));
    else if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// --- Calculator ----------------------------------------------------------------

void Calculadora::reinicia()
{
    // The display is left alone, so each caller sets the text that fits: the opening value, "0" or
    // "E".
    FValBuffer = 0;
    FOperator = QChar();
    FLastEnter.clear();
    FEnterChanged = false;
}

void Calculadora::abre(double valor)
{
    reinicia();
    // The value goes into the accumulator, not into the entry. A first operator therefore
    // continues from it, while a first digit starts a new number.
    FValBuffer = valor;
    FVisor = formatoGeral(valor, FLocale);
}

double Calculadora::valorEntrada() const
{
    return FLastEnter.isEmpty() ? 0.0 : valorDoVisor(FLastEnter, FLocale);
}

Calculadora::Acao Calculadora::tecla(QChar c)
{
    const QChar sep = separadorDecimal(FLocale);
    if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QChar(0xB7))
        c = sep;
    // A second separator in the same entry fails this test, matches no later branch and is
    // ignored.
    if (ehDigito(c) || c == QChar(8) || (c == sep && !FLastEnter.contains(sep)))
        entrada(c);
    else if (c == QLatin1Char('+') || c == QLatin1Char('-'))
        operador(c);
    else if (c == QLatin1Char('*'))
        operador(kVezes);
    else if (c == QLatin1Char('/'))
        operador(kDividido);
    else if (c == QLatin1Char('%'))
        percentual();
    else if (c == QLatin1Char('\r') || c == QLatin1Char('='))
        resultado();
    else if (c == QChar(27))
        limpaEntrada();
    else if (c == QLatin1Char('L') || c == QLatin1Char('l'))
        limpaTudo();
    else if (c == QLatin1Char('T') || c == QLatin1Char('t'))
        sinal();
    else if (c == QLatin1Char('C') || c == QLatin1Char('c'))
        return Acao::Cancela;
    else if (c == QLatin1Char('O') || c == QLatin1Char('o'))
        return Acao::Ok;
    return Acao::Nenhuma;
}

void Calculadora::entrada(QChar c)
{
    if (c == QChar(8)) {
        if (FLastEnter.isEmpty())
            return;
        FLastEnter.chop(1);
        FVisor = FLastEnter.isEmpty() ? QStringLiteral("0") : FLastEnter;
        return;
    }
    if (FLastEnter.size() >= kMaxEntrada)
        return;
    FLastEnter += c;
    FEnterChanged = true;
    FVisor = FLastEnter;
}

void Calculadora::aplica()
{
    const double v = valorEntrada();
    if (FOperator == QLatin1Char('+')) {
        FValBuffer += v;
    } else if (FOperator == QLatin1Char('-')) {
        FValBuffer -= v;
    } else if (FOperator == kVezes) {
        FValBuffer *= v;
    } else if (FOperator == kDividido) {
        if (v == 0) {
            // Division by zero drops the whole calculation, the pending operator included.
            reinicia();
            FVisor = QStringLiteral("E");
            return;
        }
        FValBuffer /= v;
    }
}

void Calculadora::mostraAcumulador()
{
    // After a division by zero the accumulator is 0; without this test the "E" would at once be
    // replaced by "0".
    if (FVisor == QLatin1String("E"))
        return;
    // Infinity and NaN fail this comparison as well and show "E".
    FVisor = std::fabs(FValBuffer) < 1e15 ? formatoGeral(FValBuffer, FLocale) : QStringLiteral("E");
}

void Calculadora::operador(QChar op)
{
    // A number typed after a pending operator is worked out before the new operator is stored: 2 +
    // 3 × 4 = gives 20. Two operators in a row just replace one another.
    if (FEnterChanged && !FOperator.isNull()) {
        aplica();
        mostraAcumulador();
        FLastEnter.clear();
    } else if (FValBuffer == 0 || !FLastEnter.isEmpty()) {
        // A freshly typed number replaces a previous result.
        FValBuffer = valorEntrada();
        FLastEnter.clear();
    }
    FOperator = op;
    FEnterChanged = false;
}

void Calculadora::resultado()
{
    // Without a number typed since the operator, "=" does nothing and the operator stays pending.
    if (!FEnterChanged || FOperator.isNull())
        return;
    aplica();
    mostraAcumulador();
    FLastEnter.clear();
    FOperator = QChar();
    FEnterChanged = false;
}

void Calculadora::percentual()
{
    if (FLastEnter.isEmpty())
        return;
    // The percentage is taken of the accumulator and becomes the entry: 200 + 10 % turns the 10
    // into 20, and "=" then gives 220.
    const QString t = formatoGeral(valorEntrada() / 100 * FValBuffer, FLocale).left(kMaxEntrada);
    FVisor = t;
    FLastEnter = t;
}

void Calculadora::sinal()
{
    // With nothing typed the sign of the accumulator flips; otherwise that of the entry, as text.
    if (FValBuffer != 0 && FLastEnter.isEmpty()) {
        FValBuffer = -FValBuffer;
        mostraAcumulador();
    } else if (!FLastEnter.isEmpty()) {
        if (FLastEnter.startsWith(QLatin1Char('-')))
            FLastEnter.remove(0, 1);
        else
            FLastEnter.prepend(QLatin1Char('-'));
        FVisor = FLastEnter;
    }
}

void Calculadora::limpaEntrada()
{
    // The accumulator and the pending operator survive, so the second number can be typed again.
    FLastEnter.clear();
    FVisor = QStringLiteral("0");
}

void Calculadora::limpaTudo()
{
    reinicia();
    FVisor = QStringLiteral("0");
}

bool Calculadora::valor(double &v) const
{
    if (FVisor == QLatin1String("E"))
        return false;
    // The number is read from the display, not the accumulator: after 5 + 3 without "=", it is 3.
    v = valorDoVisor(FVisor, FLocale);
    return true;
}

} // namespace qorva::numed
