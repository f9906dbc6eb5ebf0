/*
 * Works out the councillors' pay annex and keeps its typed figures in a settings file. valida
 * checks the period request and builds the context, whose constructor picks the population band;
 * CalculaAnexoVereadores then applies that band to the thirteen month rows and reads revenue,
 * FUNDEB loss and pay through the connection it is given. Later totals build on earlier ones, so
 * the blocks keep their order: revenue and loss, pay, then limit and percentage. The settings
 * functions stand apart from that run.
 */
#include "AnexoVereadores.h"

#include "Configuracao.h"
#include "Banco.h"
#include "ArquivoIni.h"
#include "SqlRelatorios.h"

#include <QStringList>

namespace qorva::relatorios {

namespace {

// Amounts as the database's currency type keeps them.
constexpr int kCasasMoeda = 4;
// Halves go away from zero: at four places 0.00005 becomes 0.0001 and -0.00005 becomes -0.0001.
constexpr Arredondamento kArredondamentoMoeda = Arredondamento::MetadeLongeDoZero;

const QString kSecao = QStringLiteral("ANEXO_5");

Decimal zero() { return Decimal::deInteiro(0); }

} // namespace

const std::array<QString, kMesesAnexo5> &NomesMesesAnexo5()
{
    static const std::array<QString, kMesesAnexo5> meses{
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),    QStringLiteral("ABRIL"),
        QStringLiteral("MAIO"),    QStringLiteral("JUNHO"),     QStringLiteral("JULHO"),    QStringLiteral("AGOSTO"),
        QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),  QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO"),
        QStringLiteral("13º SUBSÍDIO")};
    return meses;
}

FaixaVereadores FaixaPorHabitantes(qint64 habitantes)
{
    struct Faixa {
        qint64 ate;
        int percentual;
    };
    // The bounds must stay in ascending order, as the loop stops at the first one that holds the
    // count: 10000 gives 20, 10001 gives 30, and 500001 matches none and keeps the 75 set
    // beforehand.
    static const Faixa faixas[] = {{10000, 20}, {50000, 30}, {100000, 40}, {300000, 50}, {500000, 60}};
    int percentual = 75;
    for (const Faixa &f : faixas)
        if (habitantes <= f.ate) {
            percentual = f.percentual;
            break;
        }
    // Decimal(20, 2) is 20 hundredths, 0.20, while the caption takes the whole number.
    return {Decimal(percentual, 2), QStringLiteral("%1% sobre (A)").arg(percentual)};
}

MesAnexo5 CalculaMes(const QString &mes, const Decimal &a, const Decimal &c, const Decimal &percentual)
{
    MesAnexo5 m{mes, a, a.multiplicado(percentual, kCasasMoeda, kArredondamentoMoeda), c, {}};
    // With A 20000, a band of 0.20 and C 4500, B is 4000 and D 500; with C 3500 the difference of
    // -500 is raised to 0.
    m.d = m.c - m.b;
    if (m.d.negativo())
        m.d = zero();
    return m;
}

Recusavel<ContextoVereadores> valida(db::Conexao &conexao, const PedidoVereadores &pedido)
{
    // The argument's type picks the overload for PedidoAnexo, so this is no recursion. Its refusal
    // is passed on with message and field unchanged.
    auto anexo = valida(conexao, pedido.anexo);
    if (!anexo.aceito())
        return Recusavel<ContextoVereadores>::recusa(anexo.mensagem(), anexo.campo());
    return ContextoVereadores(std::move(anexo).valor(), pedido.valores);
}

AnexoVereadores CalculaAnexoVereadores(const ContextoVereadores &ctx, const ServicosAnexo &servicos)
{
    db::Conexao &db = servicos.conexao;
    const ParametrosAnexo &p = ctx.anexo().parametros();
    const ParametrosVereadores &v = ctx.valores();
    AnexoVereadores a;
    a.faixa = ctx.faixa();
    // Name, A and C are read by one index, so position 12 must be the thirteenth subsidy in all
    // three arrays.
    for (int i = 0; i < kMesesAnexo5; ++i)
        a.meses.push_back(CalculaMes(NomesMesesAnexo5()[static_cast<std::size_t>(i)],
                                     v.a[static_cast<std::size_t>(i)], v.c[static_cast<std::size_t>(i)],
                                     a.faixa.percentual));

    // The whole municipality, whatever entity was typed.
    for (const db::Registro &r : db.consulta(getSQLReceitaTotalMunicipio(p.ano, p.dtIni, p.dtFim, QStringLiteral("D5")))) {
        LinhaReceitaMunicipio l{static_cast<int>(r.inteiro("TIPO")), r.texto("TIPO_TITULO").trimmed(),
                                r.texto("CODRE").trimmed(), r.texto("NOMRE").trimmed(), r.decimal("TOTALREC")};
        // Added before the move empties the row. TIPO plays no part: a deduction lowers the total
        // only through its own sign.
        a.totalRec += l.totalrec;
        a.receita.push_back(std::move(l));
    }
    a.perdaFundeb = zero();
    if (const auto r = db.primeiro(getSQLRetornoFUNDEB(QString(), p.dtIni, p.dtFim)); r && !r->nulo(0)) {
        const Decimal retorno = r->decimal(0);
        if (retorno.negativo())
            a.perdaFundeb = -retorno;
    }
    a.totalI = a.totalRec + a.perdaFundeb;

    // Unlike the revenue, the pay is read for the entity asked for.
    auto remuneracao = [&](const QString &tipo, std::vector<LinhaRemuneracao> &linhas, Decimal &total) {
        for (const db::Registro &r : db.consulta(getSQLRemuneracaoVereadoes(p.entidade, p.dtIni, p.dtFim, tipo))) {
            LinhaRemuneracao l{r.texto("CATECSUB").trimmed(), r.texto("NOME").trimmed(), r.decimal("TOTALLIQ")};
            total += l.totalliq;
            linhas.push_back(std::move(l));
        }
    };
    remuneracao(QStringLiteral("O"), a.despesa, a.totalDespesa);
    remuneracao(QStringLiteral("R"), a.restos, a.totalRestos);
    a.totalRemuneracao = a.totalDespesa + a.totalRestos;
    a.receitaTotal = a.totalI;
    a.limite = a.receitaTotal.multiplicado(Decimal(5, 2), kCasasMoeda, kArredondamentoMoeda);
    // A zero base would make the division impossible. Pay of 40000 over a revenue of 1000000 gives
    // 4.0000, against a limit of 50000.
    a.percentual = a.receitaTotal.zero()
                       ? zero()
                       : (a.totalRemuneracao * Decimal::deInteiro(100))
                             .dividido(a.receitaTotal, kCasasMoeda, kArredondamentoMoeda);
    return a;
}

QString ArquivoConfiguracaoAnexo5() { return RetornaCaminho(QStringLiteral("D")) + QStringLiteral("QORVAPARAM.ini"); }

Decimal LeValorAnexo5(const QString &texto)
{
    // "1.234,56" loses its point and becomes 1234.56. Without a comma the point is the decimal
    // one, so "1.234" is not a thousand.
    QString t = texto.trimmed();
    if (t.isEmpty())
        return zero();
    // The Brazilian setting writes a comma; a point is read as well.
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    try {
        return Decimal::deTexto(t).comCasas(kCasasMoeda);
    } catch (const std::exception &) {
        return zero();
    }
}

QString FormataValorAnexo5(const Decimal &valor)
{
    return QString::fromStdString(valor.comCasas(2).emTexto()).replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

std::array<Decimal, kMesesAnexo5> leQuadro(const QString &texto)
{
    std::array<Decimal, kMesesAnexo5> q{};
    // Zeros first, so a short text leaves its missing positions at 0; parts past the thirteenth,
    // such as the empty one after the closing semicolon, are not read.
    q.fill(zero());
    const QStringList partes = texto.split(QLatin1Char(';'));
    for (int i = 0; i < kMesesAnexo5 && i < partes.size(); ++i)
        q[static_cast<std::size_t>(i)] = LeValorAnexo5(partes[i]);
    return q;
}

QString escreveQuadro(const std::array<Decimal, kMesesAnexo5> &q)
{
    QString t;
    for (const Decimal &v : q)
        t += FormataValorAnexo5(v) + QLatin1Char(';');
    return t;
}

} // namespace

ConfiguracaoAnexo5 LeConfiguracaoAnexo5(const QString &arquivo)
{
    const ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ConfiguracaoAnexo5 c;
    c.habitantes = ini.valor(kSecao, QStringLiteral("HABITANTES")).trimmed();
    c.a = leQuadro(ini.valor(kSecao, QStringLiteral("QUADRO1_A")));
    c.c = leQuadro(ini.valor(kSecao, QStringLiteral("QUADRO1_C")));
    return c;
}

void GravaConfiguracaoAnexo5(const QString &arquivo, const ConfiguracaoAnexo5 &c)
{
    // The file's other sections are kept.
    ArquivoIni ini = ArquivoIni::carrega(arquivo);
    ini.defineValor(kSecao, QStringLiteral("HABITANTES"), c.habitantes);
    ini.defineValor(kSecao, QStringLiteral("QUADRO1_A"), escreveQuadro(c.a));
    ini.defineValor(kSecao, QStringLiteral("QUADRO1_C"), escreveQuadro(c.c));
    ini.grava(arquivo);
}

} // namespace qorva::relatorios
