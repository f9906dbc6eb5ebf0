/*
 * Turns the stored trajectory rows into the printed block, or into nothing when no table applies.
 * TrajetoriaImpressa reads the rows and lets the first one decide: its period, year and deadlines
 * pick one of three tables. That choice then fixes both the captions and how many columns are laid
 * out, so the two must be built from the same table value. Nothing is kept between calls.
 */
#include "ImpressaoTrajetoriaRgf1.h"

#include "TrajetoriaRgf1.h"

namespace qorva::rgf1 {

using relatorio::Alinhamento;
using relatorio::Celula;
using relatorio::Coluna;
using relatorio::FaixaCabecalho;
using relatorio::Grupo;
using relatorio::Linha;
using relatorio::SubRelatorio;

namespace {

// A part of PRAZO read by position; nothing when it is not a number.
std::optional<int> parte(const QString &prazo, int inicio, int tamanho)
{
    bool ok = false;
    // A text too short for the position yields an empty piece, which fails the conversion and
    // gives nullopt like any other non-number.
    const int v = prazo.mid(inicio, tamanho).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

TabelaTrajetoria EscolheTabelaTrajetoria(const PrimeiraTrajetoria &primeira, int mes, int ano, int mesTrajetoria,
                                         bool semestral)
{
    // Past this point T is positive, which the division by T further down relies on.
    if (mesTrajetoria <= 0)
        return TabelaTrajetoria::Nenhuma;
    const int M = mes, T = mesTrajetoria, quad = primeira.QUAD;
    // "22021/32021" gives P1 = 2, Y1 = 2021, P2 = 3 and Y2 = 2021; the separator at position 5 is
    // skipped.
    const auto P1 = parte(primeira.PRAZO, 0, 1), Y1 = parte(primeira.PRAZO, 1, 4);
    const auto P2 = parte(primeira.PRAZO, 6, 1), Y2 = parte(primeira.PRAZO, 7, 4);
    // p = M / T is compared in whole numbers: x = p is x × T = M.
    const bool doAno = primeira.ANO == ano;
    const bool quadAteP = quad * T <= M;
    // Four-month: month 8 with T = 4 needs QUAD 2. Half-year: month 12 with T = 6 needs QUAD 3,
    // since (3 - 1) × 6 = 12; month 6 would need QUAD 2, which is shut out and left to the rules
    // below.
    if (doAno && ((!semestral && quad * T == M) || (semestral && (quad - 1) * T == M && quad != 2)))
        return TabelaTrajetoria::UmPeriodo;
    if (quadAteP && Y1 && *Y1 > ano)
        return TabelaTrajetoria::UmPeriodo;
    // Under half-year reporting August (8 / 6 = 1.33) is the first deadline's, not the excess's.
    const bool p133 = Decimal::deInteiro(M).dividido(Decimal::deInteiro(T), 2, Arredondamento::MetadeLongeDoZero) ==
                      Decimal::deCentavos(133);
    // With QUAD 1, P1 = 2 and T = 6, August would pass (6 <= 8 < 12); the 1.33 test holds it back,
    // and the next rule takes it when Y1 is the fiscal year, because 2 × 4 = 8.
    if (quadAteP && P1 && *P1 * T > M && doAno && (!p133 || !semestral))
        return TabelaTrajetoria::UmPeriodo;
    if (P1 && Y1 && *P1 * 4 == M && *Y1 == ano)
        return TabelaTrajetoria::DoisPeriodos;
    // With P1 = 2 and P2 = 3, both in the fiscal year, this covers months 9 to 11: month 8 was
    // taken above, whatever Y2 holds, and month 12 belongs to the rule below.
    if (P1 && P2 && Y1 && Y2 && *P1 * 4 <= M && M < *P2 * 4 && *Y2 == ano && *Y1 == ano)
        return TabelaTrajetoria::DoisPeriodos;
    if (P2 && Y2 && *P2 * 4 == M && *Y2 == ano)
        return TabelaTrajetoria::TresPeriodos;
    return TabelaTrajetoria::Nenhuma;
}

RotulosTrajetoria RotulosDaTrajetoria(TabelaTrajetoria tabela, const PrimeiraTrajetoria &primeira,
                                      const Decimal &lmtMax, const QString &nomeQuad, bool semestral)
{
    RotulosTrajetoria r;
    if (tabela == TabelaTrajetoria::Nenhuma)
        return r;
    r.limite = TextoPercentual(lmtMax);
    const int quad = semestral && primeira.QUAD == 3 ? 2 : primeira.QUAD;
    r.periodos.emplace_back(QString::number(primeira.ANO), QString::number(quad) + nomeQuad);
    // The deadlines are four-month periods whatever the reporting rhythm.
    const QString quadrimestre = QStringLiteral("º Quadrimestre");
    if (tabela != TabelaTrajetoria::UmPeriodo)
        r.periodos.emplace_back(primeira.PRAZO.mid(1, 4), primeira.PRAZO.mid(0, 1) + quadrimestre);
    if (tabela == TabelaTrajetoria::TresPeriodos)
        r.periodos.emplace_back(primeira.PRAZO.mid(7, 4), primeira.PRAZO.mid(6, 1) + quadrimestre);
    return r;
}

std::optional<SubRelatorio> BlocoTrajetoria(TabelaTrajetoria tabela, const RotulosTrajetoria &rotulos,
                                            const std::vector<db::Registro> &linhas)
{
    if (tabela == TabelaTrajetoria::Nenhuma)
        return std::nullopt;
    // Per column: its caption and the stored column it prints (none: the maximum limit).
    struct Campo {
        const char *titulo;
        const char *coluna;
    };
    // The order is the layout: a table prints the first 3, 6 or 9 entries, three to a period, so
    // moving or inserting one shifts the columns under the period captions.
    static const Campo kCampos[] = {
        {"Limite Máximo\n( a )", nullptr},
        {"%  TPD\n( b )", "DTP_E"},
        {"% Excedente\n( c ) = (b - a)", "EXED"},
        {"Redutor Mínimo de\n1/3 do Excedente\n( d )  = (1/3*c)", "RM"},
        {"Limite\n(c) = (b - d)", "DTP_L"},
        {"%  TPD\n( f )", "DTP_2"},
        {"Redutor Residual\n( g ) = ( f - a )", "RR"},
        {"Limite\n( h ) = ( a )", nullptr},
        {"%  TPD\n( i )", "DTP_3"},
    };
    const int colunas = tabela == TabelaTrajetoria::UmPeriodo ? 3 : tabela == TabelaTrajetoria::DoisPeriodos ? 6 : 9;

    SubRelatorio s;
    s.titulo = QStringLiteral("TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL");
    for (int i = 0; i < colunas; ++i)
        s.colunas.push_back(Coluna{QString::fromUtf8(kCampos[i].titulo), 1, Alinhamento::Centro});
    // Each period's year and period over its three columns.
    for (std::size_t k = 0; k < rotulos.periodos.size() && static_cast<int>(k) * 3 < colunas; ++k) {
        // The second period (k = 1) spans columns 3 to 5, first and last both included.
        const int primeira = static_cast<int>(k) * 3;
        s.faixas.push_back(FaixaCabecalho{primeira, primeira + 2,
                                          rotulos.periodos[k].first + QStringLiteral(" - ") + rotulos.periodos[k].second});
    }
    // The table is bound to the rows read: each prints under the first row's captions.
    Grupo g;
    g.traco = true;
    for (const db::Registro &r : linhas) {
        Linha l;
        for (int i = 0; i < colunas; ++i)
            l.celulas.push_back(Celula::deTexto(kCampos[i].coluna ? r.texto(QString::fromLatin1(kCampos[i].coluna)).trimmed()
                                                                  : rotulos.limite));
        g.linhas.push_back(l);
    }
    s.grupos.push_back(g);
    return s;
}

std::optional<SubRelatorio> TrajetoriaImpressa(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos,
                                               const ParametrosRgf1 &p)
{
    const std::vector<db::Registro> linhas = LinhasTrajetoria(ctx, servicos);
    if (linhas.empty())
        return std::nullopt;
    const db::Registro &r = linhas.front();
    PrimeiraTrajetoria primeira;
    primeira.QUAD = static_cast<int>(r.inteiro(QStringLiteral("QUAD")));
    primeira.ANO = static_cast<int>(r.inteiro(QStringLiteral("ANO")));
    primeira.PRAZO = r.texto(QStringLiteral("PRAZO"));
    const TabelaTrajetoria tabela =
        EscolheTabelaTrajetoria(primeira, ctx.mes(), ctx.ano(), p.mesTrajetoria, p.semestral);
    // For Nenhuma the captions come back empty and the block is nullopt, so that case needs no
    // check of its own here.
    return BlocoTrajetoria(tabela, RotulosDaTrajetoria(tabela, primeira, p.limiteMaximo, p.nomeDoPeriodo, p.semestral),
                           linhas);
}

} // namespace qorva::rgf1
