/*
 * Builds the bimonthly movement file of the trial balance, either from a journal (this year's or
 * last year's database) or from a stored table. One grouped query sums the journal per entity and
 * account; those groups are then added up twice in memory, by chart level for the synthetic lines
 * and by budget unit for the analytic ones. BVMOVANT picks the source, opens the file and runs
 * each source through executaRota, which turns most failures into an error text. That text decides
 * the end: empty closes the file, anything else discards it.
 */
#include "GeradoresBVMOVANT.h"

#include "ErroAplicacao.h"
#include "BaseDados.h"
#include "CamposPAD.h"
#include "Configuracao.h"
#include "ServicosPAD.h"
#include "LayoutsPAD.h"
#include "DestinoMensagens.h"
#include "TrataErro.h"
#include "funcoes.h"

#include <QSet>

#include <map>
#include <optional>
#include <stdexcept>

namespace qorva::pad {

namespace {

const QChar CR(13);

// The journal summed once per entity and account: every line of the file is
// a sum of these groups, by level code or by the entity's budget unit.
struct GrupoDiario {
    qint64 UG = 0;
    QString BALCO;
    // The opening entries within bimester 1 (the synthetic lines) and all of
    // them (the analytic lines).
    Decimal D0b1, C0b1, D0, C0;
    // Entries with IE above 1 only, index 0 being January and February. Opening entries (IE up to
    // 1) never get here, so the two kinds are not counted twice.
    std::array<Decimal, 6> D{}, C{};
};

// Reads the columns by position, so it depends on the order in which ConsultaDiarioBimestral
// selects them: 0 and 1 the key, 2 to 5 the opening sums, then a debit and credit pair per
// bimester. For b = 5 the pair is columns 16 and 17, the last of the 18.
std::vector<GrupoDiario> diarioBimestral(db::Conexao &db, const exportacao::FiltroEmpresa &filtro, int ano)
{
    const db::Sql sql = ConsultaDiarioBimestral(filtro, ano);
    std::vector<GrupoDiario> grupos;
    db.paraCada(sql, [&](const db::Registro &r) {
        GrupoDiario g;
        g.UG = r.inteiro(0);
        g.BALCO = r.texto(1);
        g.D0b1 = r.decimal(2);
        g.C0b1 = r.decimal(3);
        g.D0 = r.decimal(4);
        g.C0 = r.decimal(5);
        for (int b = 0; b < 6; ++b) {
            g.D[static_cast<std::size_t>(b)] = r.decimal(6 + 2 * b);
            g.C[static_cast<std::size_t>(b)] = r.decimal(7 + 2 * b);
        }
        grupos.push_back(std::move(g));
    });
    return grupos;
}

// The choice made here reaches only the zero test, since the opening sums are not written to the
// file. An account whose sole entry is an opening one dated in March is all zeros as synthetic and
// gets no line, while as analytic it keeps a line with twelve zero amounts.
MovimentoBimestral movimento(const GrupoDiario &g, bool sintetica)
{
    MovimentoBimestral m;
    m.debitoSaldo = sintetica ? g.D0b1 : g.D0;
    m.creditoSaldo = sintetica ? g.C0b1 : g.C0;
    m.debito = g.D;
    m.credito = g.C;
    return m;
}

// Interleaves the amounts in the order of the record: debit then credit of each bimester, so the
// second bimester (b = 1) fills positions 2 and 3. The opening sums are left behind.
std::array<Decimal, 12> valores(const MovimentoBimestral &m)
{
    std::array<Decimal, 12> v{};
    for (std::size_t b = 0; b < 6; ++b) {
        v[2 * b] = m.debito[b];
        v[2 * b + 1] = m.credito[b];
    }
    return v;
}

// The route failed: the message and a finding of the file, which is then
// removed (an incomplete file must not be sent); the error is answered.
QString falhaRota(exportacao::ArquivoExportacao &a, const QString &procedimento, const QString &erro)
{
    const QString mensagem =
        QStringLiteral("Ocorreu um problema no procedimento PROCEDURE ") + procedimento + CR + erro;
    destinoMensagens()->mostra(TipoMensagem::Erro, QString(), mensagem, BotaoMensagem::Ok);
    a.GravaErro(QStringLiteral("1"), QStringLiteral("BVMOVANT_ROTA"), a.nome(), mensagem,
                QStringLiteral("Corrija a causa indicada e gere o arquivo novamente: o arquivo incompleto foi "
                               "apagado."));
    // The caller takes an empty answer for success, so the text handed back must not be empty when
    // a route has failed.
    return erro;
}

// Runs a route; a failure of its own is told and answered as its error
// (empty when the route ran).
template <class F>
QString executaRota(exportacao::ArquivoExportacao &a, const QString &procedimento, F rota)
{
    // Clauses are tried from top to bottom, so the four that rethrow must stay ahead of the
    // general ones. Caught lower down, an interruption or a fatal error would become a mere
    // finding of this file and the run would go on.
    try {
        rota();
        return QString();
    } catch (const ErroGravacao &) {
        // The output file itself: the run ends, as for every file.
        throw;
    } catch (const exportacao::Interrupcao &) {
        throw;
    } catch (const AbortoSilencioso &) {
        throw;
    } catch (const ErroFatal &) {
        throw;
    } catch (const db::ErroBanco &) {
        return falhaRota(a, procedimento, textoDoErro(std::current_exception()));
    } catch (const ErroAplicacao &e) {
        return falhaRota(a, procedimento, e.mensagem());
    } catch (const std::exception &e) {
        return falhaRota(a, procedimento, QString::fromStdString(e.what()));
    }
}

} // namespace

// Entries with a null IE satisfy neither IE <= 1 nor IE > 1 and so enter no sum. COALESCE turns
// the null that SUM gives for a group without matching entries into zero.
db::Sql ConsultaDiarioBimestral(const exportacao::FiltroEmpresa &filtro, int ano)
{
    db::Valores datas;
    auto soma = [&](const QString &cond, const char *coluna, std::optional<int> bim) {
        // The dates are bound by position, so they must be added in the order in which their
        // placeholders appear in the text. Each call with a bimester adds exactly two, matching
        // the two marks in noBimestre; a call without one must pass a condition that has no marks.
        if (bim) {
            const auto [de, ate] = LimitesBimestre(ano, *bim);
            datas.emplace_back(de);
            datas.emplace_back(ate);
        }
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN A.%2 END), 0)").arg(cond, QLatin1String(coluna));
    };
    const QString noBimestre = QStringLiteral("A.DATAE >= ? AND A.DATAE <= ?");
    QStringList colunas;
    colunas << soma(QStringLiteral("A.IE <= 1 AND ") + noBimestre, "DEBIT", 1)
            << soma(QStringLiteral("A.IE <= 1 AND ") + noBimestre, "CREDI", 1)
            << soma(QStringLiteral("A.IE <= 1"), "DEBIT", std::nullopt)
            << soma(QStringLiteral("A.IE <= 1"), "CREDI", std::nullopt);
    for (int b = 1; b <= 6; ++b) {
        colunas << soma(QStringLiteral("A.IE > 1 AND ") + noBimestre, "DEBIT", b);
        colunas << soma(QStringLiteral("A.IE > 1 AND ") + noBimestre, "CREDI", b);
    }
    // The constant condition gives the entity filter a WHERE clause to follow. Any new column
    // belongs at the end of the list, or the positions read by diarioBimestral shift.
    return db::Sql(QStringLiteral("SELECT A.UG, A.BALCO, ") + colunas.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM CONDIA_TCE A WHERE (1 = 1)"),
                   datas) +
           filtro.condicao(QStringLiteral("A.UG")) + QStringLiteral(" GROUP BY A.UG, A.BALCO");
}

std::pair<QDate, QDate> LimitesBimestre(int ano, int b)
{
    if (b < 1 || b > 6)
        throw std::invalid_argument("bimestre fora de 1 a 6");
    // Bimester 1 gives month 1, so January 1 to the last day of February; bimester 6 gives month
    // 11, so November 1 to December 31. The check above keeps the month within the year.
    const int mesInicial = 2 * b - 1;
    return {QDate(ano, mesInicial, 1), QDate(ano, mesInicial + 1, UltimoDiaMes(mesInicial + 1, ano))};
}

MovimentoBimestral &MovimentoBimestral::operator+=(const MovimentoBimestral &o)
{
    debitoSaldo += o.debitoSaldo;
    creditoSaldo += o.creditoSaldo;
    for (std::size_t b = 0; b < 6; ++b) {
        debito[b] += o.debito[b];
        credito[b] += o.credito[b];
    }
    return *this;
}

// Each side is tested by itself, without netting: a debit of 100 against a credit of 100 is still
// movement and keeps its line.
bool MovimentoBimestral::zerado() const
{
    if (!debitoSaldo.zero() || !creditoSaldo.zero())
        return false;
    for (std::size_t b = 0; b < 6; ++b)
        if (!debito[b].zero() || !credito[b].zero())
            return false;
    return true;
}

exportacao::FiltroEmpresa FiltroBVMOVANT(const ContextoPAD &ctx)
{
    static const QStringList municipios{QStringLiteral("REDIRADO"), QStringLiteral("DAZIREREZO"),
                                        QStringLiteral("DOVOROV EVIRUDIR")};
    std::vector<int> codigos = ctx.FILTRO_EMPRESA.codigos();
    const bool grupo = ctx.escopo.tipo == exportacao::TipoEscopo::Grupo;
    // Code 4 is added once at most, and never to an empty list, which is passed on empty.
    if (grupo && municipios.contains(ctx.parametros.Municipio.trimmed()) &&
        std::find(codigos.begin(), codigos.end(), 4) == codigos.end() && !codigos.empty())
        codigos.push_back(4);
    return exportacao::FiltroEmpresa(std::move(codigos));
}

std::vector<ContaBVMOVANT> MovimentoBimestralBase(db::Conexao &db, const ContextoPAD &ctx, int ano)
{
    const std::vector<GrupoDiario> diario = diarioBimestral(db, FiltroBVMOVANT(ctx), ano);

    // Synthetic lines carry the unit "0000", so here the entity is dropped and the groups of all
    // filtered entities are added into one sum per account.
    std::map<QString, MovimentoBimestral> sinteticoPorConta;
    for (const GrupoDiario &g : diario)
        sinteticoPorConta[g.BALCO] += movimento(g, true);

    // The level codes of every account of the chart that has entries: the
    // entries count at each of its levels.
    std::array<std::map<QString, MovimentoBimestral>, 10> niveis;
    QSet<QString> analiticas;
    std::vector<std::vector<std::pair<QString, QString>>> sinteticas(10); // BALCO, own code, by level
    // Each chart row adds its account's sums to one code per level, so BALCO must be unique in the
    // chart: a repeated row would count its entries again. Entries of an account that is not in
    // the chart reach neither the synthetic nor the analytic lines.
    db.paraCada(kConsultaPlanoBVMOVANT,
               [&](const db::Registro &r) {
                   const QString balco = r.texto(0);
                   const QString tipo = r.texto(1).trimmed();
                   if (tipo == QLatin1String("A"))
                       analiticas.insert(balco);
                   const auto s = sinteticoPorConta.find(balco);
                   // Level k (from 0) is column k + 2, after BALCO and TIPO. A null level is
                   // skipped and the deeper ones are still tried.
                   for (int k = 0; k < 10; ++k) {
                       if (r.nulo(k + 2))
                           continue;
                       if (s != sinteticoPorConta.end())
                           niveis[static_cast<std::size_t>(k)][r.texto(k + 2)] += s->second;
                   }
                   // A synthetic account is of the level at which it is its own
                   // code and the level above is not.
                   if (tipo != QLatin1String("S"))
                       return;
                   for (int k = 0; k < 10; ++k) {
                       if (r.nulo(k + 2) || r.texto(k + 2) != balco)
                           continue;
                       // When a code is repeated downwards, only its first level counts: with N3
                       // and N4 both equal to BALCO, k = 2 is taken and k = 3 is refused. The test
                       // on k keeps the first level from being compared with column 1, which is
                       // TIPO.
                       if (k > 0 && (r.nulo(k + 1) || r.texto(k + 1) == r.texto(k + 2)))
                           continue;
                       sinteticas[static_cast<std::size_t>(k)].push_back({balco, r.texto(k + 2)});
                   }
               });

    std::vector<ContaBVMOVANT> linhas;
    for (std::size_t k = 0; k < 10; ++k)
        for (const auto &[balco, codigo] : sinteticas[k]) {
            const auto s = niveis[k].find(codigo);
            // A code with no entries under it was never put in the map, which is as good as a zero
            // sum: no line either way.
            if (s == niveis[k].end() || s->second.zerado())
                continue;
            linhas.push_back({balco, QStringLiteral("0000"), s->second, static_cast<int>(k) + 1});
        }

    // Analytic accounts by the budget unit of the entity that made the entry.
    std::map<qint64, QString> unidades;
    db.paraCada(kConsultaUnidadesBVMOVANT,
               [&](const db::Registro &r) { unidades[r.inteiro(0)] = r.texto(1); });
    std::map<std::pair<QString, QString>, MovimentoBimestral> porUnidade;
    // Must come after the chart has been read, which fills analiticas. Groups are dropped when
    // their entity has no row in the unit table or their account is not of type "A".
    for (const GrupoDiario &g : diario) {
        const auto u = unidades.find(g.UG);
        if (u == unidades.end() || !analiticas.contains(g.BALCO))
            continue;
        // Entities that share a budget unit are added into one line. The unit comes first in the
        // key, so the map yields the analytic lines by unit and then by account.
        porUnidade[{u->second, g.BALCO}] += movimento(g, false);
    }
    for (const auto &[chave, m] : porUnidade)
        if (!m.zerado())
            linhas.push_back({chave.second, chave.first, m, 11});
    return linhas;
}

QString LinhaBVMOVANT(const QString &conta, const QString &unidade, const std::array<Decimal, 12> &v)
{
    // The order must follow the fields of the layout: account, unit, then the twelve amounts as
    // valores arranges them.
    std::vector<ValorCampo> campos{conta, unidade};
    for (const Decimal &d : v)
        campos.emplace_back(d);
    return LayoutBVMOVANT().linha(campos);
}

bool BVMOVANT(const ContextoPAD &ctx, ServicosPAD &exp, int Opcao)
{
    // Any value other than 1 takes the previous-period route.
    const bool atual = Opcao == 1;
    const QString nome = atual ? QStringLiteral("BVMOVANT_") + QString::number(ctx.ano) + QStringLiteral(".TXT")
                               : QStringLiteral("BVMOVANT.TXT");
    ArquivoPAD a = exp.abreArquivo(ctx, nome,
                                   atual ? QStringLiteral("4.5. BALANCETE DE MOVIMENTOS BIMESTRAIS - PERÍODO ATUAL ")
                                         : QStringLiteral("4.5. BALANCETE DE MOVIMENTOS BIMESTRAIS - PERÍODO ANTERIOR "));
    // Counted as exported from its header on, even without any record.
    a.marcaGerado();

    auto escreveBase = [&](db::Conexao &db, int ano, bool legendas) {
        // All the lines are gathered before the first is written, so the number of records is
        // known in advance and a query that fails leaves no record behind.
        const std::vector<ContaBVMOVANT> linhas = MovimentoBimestralBase(db, ctx, ano);
        a.registros(static_cast<int>(linhas.size()));
        int nivel = 0;
        for (const ContaBVMOVANT &l : linhas) {
            // Lines come in level order, so each level that has lines is announced once.
            if (legendas && l.nivel != nivel) {
                nivel = l.nivel;
                exp.legenda((nivel == 11 ? QStringLiteral("Analíticas Nível ")
                                                    : QStringLiteral("Sintéticas Nível ")) +
                                       QString::number(nivel));
            }
            a.registro(LinhaBVMOVANT(l.conta, l.unidade, valores(l.mov)));
        }
    };

    QString falha;
    if (atual) {
        falha = executaRota(a, QStringLiteral("EXPORTA_BVMOVANT;."),
                         [&] { escreveBase(exp.db(), ctx.ano, true); });
    } else if (!ctx.ImpArqAntTabela) {
        const int anoAnt = ctx.ano - 1;
        // Only a database that is not there gives the file without records;
        // one that is there and does not open fails the route, naming it.
        bool existe = false;
        falha = executaRota(a, QStringLiteral("GERA_BVMOVANT_CONEXAO."),
                         [&] { existe = Tdm::AbreConexaoAnoAnterior(anoAnt, QString()); });
        // Three outcomes part here. An error in opening skips both branches and leads to the
        // discard below; a missing database leaves falha empty, so the file is closed normally and
        // the function answers true; an open database goes on to be read.
        if (falha.isEmpty() && !existe) {
            a.marcaSemDados();
            destinoMensagens()->mostra(TipoMensagem::Informacao, QString(),
                                QStringLiteral("Base de dados : ") + RetornaCaminho(QStringLiteral("BA")) +
                                    QStringLiteral("KVOL") + QString::number(anoAnt) + QStringLiteral(".FDB") +
                                    QStringLiteral(", não foi encontrada"),
                                BotaoMensagem::Ok);
            destinoMensagens()->mostra(TipoMensagem::Informacao, QString(),
                                QStringLiteral("O arquivo será gerado apenas o cabeçalho e o finalizador da linha"),
                                BotaoMensagem::Ok);
        } else if (falha.isEmpty()) {
            falha = executaRota(a, QStringLiteral("GERA_BVMOVANT_CONEXAO."),
                             [&] { escreveBase(exp.dbAnterior(), anoAnt, false); });
        }
    } else {
        falha = executaRota(a, QStringLiteral("GERA_BVMOVANT_TABELA;."), [&] {
            static const char *const bim[6] = {"PRI", "SEG", "TER", "QUA", "QUI", "SEX"};
            QStringList colunas{QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO")};
            // Yields MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM and so on, the same debit and credit
            // alternation as valores gives, so column i + 2 goes straight to position i.
            for (const char *b : bim)
                colunas << QStringLiteral("MOVDEB") + QLatin1String(b) + QStringLiteral("BIM")
                        << QStringLiteral("MOVCRE") + QLatin1String(b) + QStringLiteral("BIM");
            const db::Sql sql(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM QORVA_BVMOVANT WHERE TIPO = ? AND CODENTGRP = ? "
                                                 "ORDER BY CODRECEITA, CODORGAO"),
                              {ctx.TipoEntidade(), qint64(ctx.CodGrpEnt())});
            std::vector<QString> linhas;
            exp.db().paraCada(sql, [&](const db::Registro &r) {
                std::array<Decimal, 12> v{};
                // A null amount is written as zero. Unlike the journal routes, this one keeps rows
                // whose amounts are all zero.
                for (int i = 0; i < 12; ++i)
                    v[static_cast<std::size_t>(i)] = r.nulo(i + 2) ? Decimal::deCentavos(0) : r.decimal(i + 2);
                linhas.push_back(LinhaBVMOVANT(r.texto(0), r.texto(1), v));
            });
            a.registros(static_cast<int>(linhas.size()));
            for (const QString &l : linhas)
                a.registro(l);
        });
    }

    // Taken before the file is closed or discarded, because the success message still needs it
    // afterwards.
    const QString caminho = a.caminho();
    const bool ok = falha.isEmpty();
    if (ok)
        a.fecha();
    else
        a.descarta(falha);
    if (ok && atual)
        destinoMensagens()->mostra(TipoMensagem::Informacao, QString(),
                            QStringLiteral("Arquivo : ") + caminho + QStringLiteral(", gerado com sucesso!"),
                            BotaoMensagem::Ok);
    return ok;
}

} // namespace qorva::pad
