/*
 * Turns the text typed in a date field into a date number and back, and works out the grid and
 * position of the pop-up calendar. Typed text first goes through normaliza, which puts day, month
 * and year at fixed places; lePartes reads them from there, and valida, converte and completa work
 * on the parts. avaliaSaida chains these steps when the field is left. No state is kept between
 * calls: today's date, the format and the locale come in as arguments.
 */
#include "EDateEdCore.h"

#include <cmath>

namespace qorva::dateed {

namespace {

// Day 0 of the date number, so 01/01/1900 is 2 and earlier dates than this one are negative.
const QDate kDiaZero(1899, 12, 30);

// ASCII digits only; QChar::isDigit would also let through the digits of other scripts.
bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A piece at a fixed place, blanks dropped; anything unreadable counts as 0.
int lePedaco(const QString &texto, int inicio, int tamanho)
{
    // A text that ends before the piece gives an empty string here, which toInt refuses, so the
    // missing part reads as 0.
    QString s = texto.mid(inicio, tamanho);
    s.remove(QLatin1Char(' '));
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : 0;
}

} // namespace

QChar separadorDoLocal(const QLocale &locale)
{
    const QString formato = locale.dateFormat(QLocale::ShortFormat);
    for (QChar c : formato) {
        // Quotes are passed over because in a Qt date format they only enclose literal text;
        // "dd.MM.yyyy" gives the dot.
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return QLatin1Char('/');
}

QString mascara(const Formato &f, QChar baseChar)
{
    // Separators that are mask meta characters must be escaped.
    static const QString meta = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    const QString sep = meta.contains(f.separador) ? QStringLiteral("\\") + f.separador : QString(f.separador);
    QString m = QStringLiteral("00") + sep + QStringLiteral("00") + sep + QStringLiteral("00");
    if (f.seculo)
        m += QStringLiteral("00");
    // What follows the semicolon is the character shown at blank positions: a slash, four-digit
    // years and an underscore give "00/00/0000;_".
    return m + QLatin1Char(';') + baseChar;
}

QString normaliza(const QString &texto, const Formato &f, const QDate &hoje)
{
    QString limpo;
    for (QChar c : texto) {
        if (ehDigito(c) || c == f.separador)
            limpo += c;
    }
    // Guarantees at least three pieces, however little was typed: "5" becomes "5//", a day with
    // empty month and year.
    limpo += f.separador;
    limpo += f.separador;
    const QStringList pedacos = limpo.split(f.separador);
    // Keeps the last two digits: "5" becomes "005" and then "05", while "123" ends as "23".
    const QString dia = (QStringLiteral("00") + pedacos.value(0)).right(2);
    const QString mes = (QStringLiteral("00") + pedacos.value(1)).right(2);
    QString ano = pedacos.value(2);
    if (ano.isEmpty()) {
        ano = QStringLiteral("0000");
    } else {
        // With today in 2026 and a pivot of 50, "30" takes "20" and gives 2030, but "75" is past
        // the pivot, so the base is 1926 and it gives 1975. A single "7" takes three digits and
        // gives 2027.
        int base = hoje.year();
        if (f.overCentury > 0 && ano.size() <= 2 && ano.toInt() > f.overCentury)
            base -= 100;
        const qsizetype falta = 4 - ano.size();
        if (falta > 0)
            ano.prepend(QString::number(base).left(falta));
    }
    return dia + f.separador + mes + f.separador + ano;
}

Partes lePartes(const QString &texto, const QDate &hoje)
{
    Partes p;
    p.dia = lePedaco(texto, 0, 2);
    p.mes = lePedaco(texto, 3, 2);
    p.ano = lePedaco(texto, 6, 4);
    // "dd/mm/yy" has eight characters: in 2026, "25" becomes 2025. Text from normaliza has at
    // least ten, so its year is taken as it stands.
    if (texto.size() == 8)
        p.ano += hoje.year() / 100 * 100;
    return p;
}

bool textoVazio(const QString &texto)
{
    for (QChar c : texto) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    }
    return true;
}

int posicaoDoClique(const QString &mostrado, int posicaoClicada)
{
    return textoVazio(mostrado) ? 0 : posicaoClicada;
}

int diasDoMes(int mes, int ano)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index in range; with a length of 0, no day from 1 up fits such a month.
    if (mes < 1 || mes > 12)
        return 0;
    if (mes == 2 && ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0))
        return 29;
    return dias[mes - 1];
}

bool valida(const Partes &p)
{
    // A zero part means missing or unreadable, so it makes the date invalid. The month is checked
    // before its length is asked for.
    return p.dia != 0 && p.mes >= 1 && p.mes <= 12 && p.dia <= diasDoMes(p.mes, p.ano) && p.ano != 0;
}

double paraNumero(const QDate &data)
{
    return data.isValid() ? static_cast<double>(kDiaZero.daysTo(data)) : kDataVazia;
}

QDate deNumero(double valor)
{
    // The range test must come before the cast below, since converting NaN, an infinity or a huge
    // double to qint64 is undefined.
    if (ehVazia(valor) || !std::isfinite(valor) || std::fabs(valor) > 1e9)
        return {};
    // The fraction is the time of day and is cut towards zero: 1.75 is 31/12/1899 and -1.5 is
    // 29/12/1899.
    return kDiaZero.addDays(static_cast<qint64>(std::trunc(valor)));
}

bool ehVazia(double valor)
{
    // An exact comparison works because a double holds this whole number without rounding.
    return valor == kDataVazia;
}

double converte(const QString &normalizado, const QDate &hoje)
{
    if (textoVazio(normalizado))
        return kDataVazia;
    const Partes p = lePartes(normalizado, hoje);
    if (!valida(p))
        return kDataVazia;
    return paraNumero(QDate(p.ano, p.mes, p.dia));
}

QDate completa(const QString &normalizado, const QDate &hoje)
{
    Partes p = lePartes(normalizado, hoje);
    // Year and month must be settled before the day is cut, as the month's length depends on both.
    // Left at 0, the year would pass the leap rule and give February 29 days. In 2026,
    // "31/02/0000" becomes 28/02/2026.
    if (p.ano == 0)
        p.ano = hoje.year();
    if (p.mes == 0)
        p.mes = hoje.month();
    else if (p.mes > 12)
        p.mes = 12;
    if (p.dia == 0)
        p.dia = hoje.day();
    const int ultimo = diasDoMes(p.mes, p.ano);
    if (p.dia > ultimo)
        p.dia = ultimo;
    return QDate(p.ano, p.mes, p.dia);
}

QString formata(const QDate &data, const Formato &f)
{
    if (!data.isValid())
        return {};
    // Without the century, 1975 and 2075 both show as "75", so the shown text alone cannot give
    // the date back.
    const QString ano = f.seculo ? QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1").arg(data.year() % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1%2%3%4%5")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(f.separador)
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(f.separador)
        .arg(ano);
}

QString textoDaData(double valor, const Formato &f)
{
    const QDate d = deNumero(valor);
    if (d.isValid())
        return formata(d, f);
    // textoVazio reads this all-zero text back as no date.
    const QString zero = QStringLiteral("00");
    return zero + f.separador + zero + f.separador + zero + (f.seculo ? zero : QString());
}

ResultadoSaida avaliaSaida(const QString &mostrado, bool assumeDefault, const Formato &f, const QDate &hoje,
                           bool recusaDiaInexistente)
{
    const QString n = normaliza(mostrado, f, hoje);
    if (textoVazio(n))
        return {Saida::Vazia, mostrado, kDataVazia, {}};
    const Partes p = lePartes(n, hoje);
    // This has to run before completa, which would cut the day and hide the mistake. A month of 0
    // or above 12 is not judged here, and a missing day passes because 0 never exceeds the month's
    // length.
    if (recusaDiaInexistente && p.mes >= 1 && p.mes <= 12) {
        // An empty year is completed with this one.
        const int ano = p.ano > 0 ? p.ano : hoje.year();
        if (p.dia > diasDoMes(p.mes, ano))
            return {Saida::Recusa, mostrado, kDataVazia,
                    QStringLiteral("Data inválida: o mês %1/%2 não tem o dia %3.")
                        .arg(p.mes, 2, 10, QLatin1Char('0'))
                        .arg(ano, 4, 10, QLatin1Char('0'))
                        .arg(p.dia)};
    }
    // A valid date leaves completa unchanged, so assumeDefault matters only for the others. On
    // 10/06/2026, a lone "5" becomes 05/06/2026.
    if (valida(p) || assumeDefault) {
        // The value comes from the four-digit year of the normalised text, so
        // a two-digit display keeps the century the pivot chose.
        const QDate d = completa(n, hoje);
        return {Saida::Completa, formata(d, f), paraNumero(d), {}};
    }
    // Only invalid dates get here, so converte returns the empty date, and the reason stays empty.
    return {Saida::Recusa, mostrado, converte(n, hoje), {}};
}

GradeMes montaGrade(const QDate &ativa)
{
    GradeMes g;
    const QDate primeiro(ativa.year(), ativa.month(), 1);
    // dayOfWeek(): Monday 1 .. Sunday 7; the grid counts Sunday 1 .. Saturday 7.
    const int semana = primeiro.dayOfWeek() % 7 + 1;
    // For 10/06/2026 the 1st is a Monday, so semana is 2 and the grid starts on 31/05. The offset
    // is then 10, which gives column 3, row 2. The largest offset is 6 + 30 = 36, still in row 6.
    g.inicio = primeiro.addDays(1 - semana);
    const auto deslocamento = static_cast<int>(g.inicio.daysTo(ativa));
    g.coluna = deslocamento % 7;
    g.linha = deslocamento / 7 + 1;
    return g;
}

QString tituloMes(const QDate &ativa, const QLocale &locale)
{
    QString t = locale.monthName(ativa.month(), QLocale::LongFormat) + QLatin1Char('/')
                + QString::number(ativa.year());
    if (!t.isEmpty() && t.at(0) >= QLatin1Char('a') && t.at(0) <= QLatin1Char('z'))
        t[0] = t.at(0).toUpper();
    return t;
}

std::array<QString, 7> nomesDias(const QLocale &locale)
{
    std::array<QString, 7> nomes;
    // Qt numbers Monday 1 to Sunday 7, so slot 0 asks for 7 and slots 1 to 6 match as they are.
    for (int i = 0; i < 7; ++i)
        nomes[static_cast<std::size_t>(i)] = locale.dayName(i == 0 ? 7 : i, QLocale::ShortFormat);
    return nomes;
}

QDate mudaMes(const QDate &ativa, int passo, bool shift, bool ctrl)
{
    int ano = ativa.year();
    int mes = ativa.month();
    if (shift) {
        ano += passo;
    } else if (ctrl) {
        ano += passo * 10;
    } else {
        mes += passo;
        // December 2026 plus one is month 13, which becomes January 2027. Looping lets a step span
        // more than a year.
        while (mes > 12) {
            mes -= 12;
            ++ano;
        }
        while (mes < 1) {
            mes += 12;
            --ano;
        }
    }
    // 31/01/2026 moved one month on gives 28/02/2026; without the cut the QDate would be invalid.
    return QDate(ano, mes, std::min(ativa.day(), diasDoMes(mes, ano)));
}

QPoint posicaoCalendario(const QPoint &cantoEdit, const QSize &tamanhoEdit, const QSize &tamanhoPopup,
                         const QRect &areaTrabalho)
{
    return posicaoPopup(cantoEdit, tamanhoEdit, tamanhoPopup, tamanhoPopup, areaTrabalho);
}

QPoint posicaoPopup(const QPoint &cantoEdit, const QSize &tamanhoEdit, const QSize &tamanhoPopup, const QSize &limiar,
                    const QRect &areaTrabalho)
{
    // The edges are computed as x plus width because QRect::right() and bottom() lie one pixel
    // short of them.
    const int direita = areaTrabalho.x() + areaTrabalho.width();
    const int baixo = areaTrabalho.y() + areaTrabalho.height();
    // limiar only picks the side; the place comes from the real size. An edit at x 900, 100 wide,
    // with a 200-wide pop-up and limiar and the edge at 1024, puts the pop-up at 900 + 100 - 200 -
    // 2 = 798.
    const int x = cantoEdit.x() + limiar.width() > direita
                      ? cantoEdit.x() + tamanhoEdit.width() - tamanhoPopup.width() - 2
                      : cantoEdit.x() - 2;
    // Below the edit when the whole pop-up fits there, else above it.
    const int abaixo = cantoEdit.y() + tamanhoEdit.height() - 3;
    const int y = abaixo + limiar.height() > baixo ? cantoEdit.y() - tamanhoPopup.height() - 2 : abaixo;
    return {x, y};
}

} // namespace qorva::dateed
