/*
 * Builds the previous year's movement by bimester for each account and unit out of trial-balance
 * files, and replaces the scope's rows in QORVA_BVMOVANT with it. The files carry amounts
 * accumulated since the start of the year, so each bimester is the difference between two
 * successive accumulated values. The validation functions stand apart from the build: they check
 * the typed paths for absence and repetition, and the build does not call them. All files are read
 * and the differences worked out in memory before the transaction opens, so a bad file leaves the
 * stored rows as they were.
 */
#include "ConstrucaoBVMOVANT.h"

#include "ErroAplicacao.h"
#include "LayoutsPAD.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <map>
#include <optional>
#include <stdexcept>

namespace qorva::pad {

namespace {

const QChar CR(13);

const char *const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Takes 0 to 11 and does not check it. The names hold accented letters, hence the conversion from
// UTF-8.
QString mes(int i) { return QString::fromUtf8(kMeses[i]); }


using Chave = std::pair<QString, QString>; // account, unit as read
// Holds accumulated amounts while the files are read, and the movement of a single bimester once
// the differences are taken.
struct Par {
    Decimal debito, credito;
};
using Acumulado = std::map<Chave, Par>;

const QString kErroCriacao = QStringLiteral("Ocorreu erro na criação do arquivo BVMOVANT.txt");

// A failure that is reported with its own text (the header check).
struct Recusa {
    // Not derived from std::exception, so the general handler does not catch it:
    // CriaArquivoBVMOVANT needs its own, which returns this text without the kErroCriacao prefix.
    QString mensagem;
};

// One file: header checked, every record summed per account and unit.
Acumulado leArquivo(const ContextoBVMOVANT &ctx, const QString &caminho, ObservadorCarga *observador)
{
    std::optional<ArquivoAnterior> arquivo;
    try {
        arquivo = ArquivoAnterior::le(caminho);
    } catch (const ArquivoAnterior::NaoAbre &) {
        throw ErroAplicacao(QStringLiteral("Não foi possível abrir o arquivo : ") + caminho);
    }
    // Checked before any record is summed. The year expected is the one before the exercise: 2023
    // for exercicio 2024.
    const ResultadoAnt cab = ValidaArquivoAnt(arquivo->cabecalho(), caminho, ctx.CNPJ, ctx.exercicio - 1);
    if (!cab.ok)
        throw Recusa{cab.mensagem};
    const int total = arquivo->registros();
    if (observador)
        observador->progressoArquivo(0, total);
    // A trial balance's line is read by its account, unit and movement.
    const LayoutPAD &l = LayoutBAL_VER();
    Acumulado soma;
    arquivo->percorre([&](const QString &linha, int i) {
        // The line must reach the end of CREDITO before the fields are cut from it, so that a
        // short line is reported as such and not as a bad amount.
        arquivo->confereTamanho(linha, i, l.campo(u"CREDITO").fim());
        auto valor = [&](const char16_t *nome, const char *lado) {
            const QString campo = l.corta(linha, nome);
            try {
                return LeValorPAD(campo);
            } catch (const std::invalid_argument &) {
                throw ErroAplicacao(QStringLiteral("Arquivo : %1, linha %2: %3 inválido \"%4\".")
                                   .arg(caminho)
                                   .arg(i + 2)
                                   .arg(QString::fromUtf8(lado), campo));
            }
        };
        // Several lines with the same account and unit add up: debits of 10.00 and 5.00 give
        // 15.00. The key keeps the characters as cut, blanks included.
        Par &p = soma[{l.corta(linha, u"CONTA"), l.corta(linha, u"UNIORCAM")}];
        p.debito += valor(u"DEBITO", "débito");
        p.credito += valor(u"CREDITO", "crédito");
        if (observador)
            observador->progressoArquivo(i + 1, total);
    });
    return soma;
}

} // namespace

QString PerIncorpBalVer(int exercicio)
{
    // The limit belongs to the bimonthly side: 2019 gives "Bimestral", 2020 gives "Mensal".
    return exercicio <= 2019 ? QStringLiteral("Bimestral") : QStringLiteral("Mensal");
}

ResultadoAnt ValidaArquivosBAL_VER(const QStringList &caminhos, const QString &modo, int exercicioAnterior)
{
    // Problems are gathered, one line each, so that the user sees all the missing files at once. A
    // list shorter than the number of periods counts as not informed for the rest, and paths
    // beyond it are ignored. Only presence is checked here; the header is checked when the file is
    // read.
    ResultadoAnt r;
    const QString Y = QString::number(exercicioAnterior);
    const bool mensal = Mensal(modo);
    for (int i = 0; i < PeriodosBalVer(modo); ++i) {
        const QString F = i < caminhos.size() ? caminhos[i].trimmed() : QString();
        // The comma is followed by a blank only for the first bimester and,
        // when not given, for April.
        QString periodo;
        bool brancoInformado = false, brancoEncontrado = false;
        if (mensal) {
            periodo = QStringLiteral("ao mês de ") + mes(i) + QStringLiteral(" de ");
            brancoInformado = i == 3;
        } else {
            periodo = QStringLiteral("ao %1º bimestre de ").arg(i + 1);
            brancoInformado = brancoEncontrado = i == 0;
        }
        if (F.isEmpty()) {
            r.mensagem += QStringLiteral("Arquivo referente ") + periodo + Y +
                          (brancoInformado ? QStringLiteral(", ") : QStringLiteral(",")) +
                          QStringLiteral("não foi informado") + CR;
            r.ok = false;
        } else if (!QFileInfo(F).isFile()) {
            r.mensagem += QStringLiteral("Arquivo ") + F + QStringLiteral(", referente ") + periodo + Y +
                          (brancoEncontrado ? QStringLiteral(", ") : QStringLiteral(",")) +
                          QStringLiteral("não foi encontrado") + CR;
            r.ok = false;
        }
    }
    return r;
}

ResultadoAnt ValidaArquivosBAL_VER_II(const QString &Arquivo, const QStringList &outros)
{
    ResultadoAnt r;
    // Paths are compared as text, trimmed and regardless of case. An empty path is accepted, since
    // its absence is reported by ValidaArquivosBAL_VER.
    const QString a = Arquivo.trimmed();
    if (a.isEmpty())
        return r;
    for (const QString &o : outros)
        if (o.trimmed().compare(a, Qt::CaseInsensitive) == 0) {
            r.ok = false;
            r.mensagem = QStringLiteral("Arquivo : ") + a + QStringLiteral(", já informado para períodos diferentes.");
            break;
        }
    return r;
}

ResultadoAnt ValidaDuplicidadesBAL_VER(const QStringList &caminhos, const QString &modo)
{
    QStringList anteriores;
    for (int i = 0; i < PeriodosBalVer(modo) && i < caminhos.size(); ++i) {
        // Periods count from 1 here. One that is exempt is neither compared nor remembered, so a
        // later period may repeat its path. Each path is compared only with earlier ones, and the
        // first repetition ends the search.
        if (!ConfereDuplicidade(i + 1))
            continue;
        const ResultadoAnt r = ValidaArquivosBAL_VER_II(caminhos[i], anteriores);
        if (!r.ok)
            return r;
        anteriores << caminhos[i];
    }
    return {};
}

ResultadoAnt CriaArquivoBVMOVANT(db::Conexao &db, const ContextoBVMOVANT &ctx, const QStringList &caminhos,
                                 ObservadorCarga *observador)
{
    const bool mensal = Mensal(ctx.modo);
    const int periodos = PeriodosBalVer(ctx.modo);
    // The exact count is required up front because the loop below indexes both the paths and the
    // six bimesters without further checks.
    if (caminhos.size() != periodos)
        return {false, kErroCriacao + CR +
                           QStringLiteral("São necessários %1 arquivos; foram informados %2.")
                               .arg(periodos)
                               .arg(caminhos.size())};
    struct LegendaLimpa {
        ObservadorCarga *o;
        ~LegendaLimpa()
        {
            if (o)
                o->legenda(QString());
        }
    } limpa{observador};

    try {
        // The accumulated movement at the end of each bimester: the bimonthly
        // files, or the second month's file of each bimester.
        std::array<Acumulado, 6> fimBimestre;
        // In monthly mode only the second month of a bimester is kept: i = 1, February, goes to
        // bimester 0 and i = 11, December, to bimester 5. The first months are still read, so a
        // wrong header or amount in one of them stops the build, and they advance the gauge too.
        for (int i = 0; i < periodos; ++i) {
            const QString caminho = caminhos[i].trimmed();
            if (observador)
                observador->legenda(QStringLiteral("Importando arquivo : ") + caminho);
            Acumulado a = leArquivo(ctx, caminho, observador);
            if (!mensal)
                fimBimestre[static_cast<std::size_t>(i)] = std::move(a);
            else if (i % 2 == 1)
                fimBimestre[static_cast<std::size_t>(i / 2)] = std::move(a);
            if (observador)
                observador->arquivoConcluido();
        }

        // Each account and unit from the bimester it first appears in: the
        // bimesters before stay empty.
        std::map<Chave, std::array<std::optional<Par>, 6>> linhas;
        for (std::size_t b = 0; b < 6; ++b)
            for (const auto &[chave, par] : fimBimestre[b]) {
                auto &l = linhas[chave];
                if (l[b])
                    continue;
                // A key absent from the bimester before counts as zero there. Accumulated debits
                // of 100 and then 250 give movements of 100 and 150; an account first seen in the
                // third bimester with 80 gives 80 there, with the first two left empty.
                const Par anterior = b > 0 && fimBimestre[b - 1].count(chave) ? fimBimestre[b - 1].at(chave) : Par{};
                l[b] = Par{par.debito - anterior.debito, par.credito - anterior.credito};
            }
        // An account that leaves a later file: its accumulated movement fell back to zero.
        for (auto &[chave, l] : linhas) {
            bool visto = false;
            for (std::size_t b = 0; b < 6; ++b) {
                if (l[b]) {
                    visto = true;
                    continue;
                }
                if (!visto)
                    continue;
                // b - 1 is valid because visto can only be true after an earlier bimester was
                // found, so b is at least 1 here.
                const Par anterior = fimBimestre[b - 1].count(chave) ? fimBimestre[b - 1].at(chave) : Par{};
                l[b] = Par{-anterior.debito, -anterior.credito};
            }
        }

        // Opened only now, so the table is not reserved while the files are read. Deletion and
        // insertion share the transaction: if an insert fails, the old rows remain. When the files
        // hold no records, the scope ends up with no rows.
        db::Transacao tx(db, db::ReservaEscrita{{QStringLiteral("QORVA_BVMOVANT")}});
        const db::Valores escopo{ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())};
        db.executa({QStringLiteral("DELETE FROM QORVA_BVMOVANT WHERE TIPO = ? AND CODENTGRP = ?"), escopo});
        // The order is fixed by position: account, unit, debit and credit for each of the six
        // bimesters, then type and scope. The loop below pushes the values in the same sequence,
        // 16 in all.
        db::InsercaoEmLote insere(db, QStringLiteral("QORVA_BVMOVANT"),
                                  {"CODRECEITA", "CODORGAO", "MOVDEBPRIBIM", "MOVCREPRIBIM", "MOVDEBSEGBIM",
                                   "MOVCRESEGBIM", "MOVDEBTERBIM", "MOVCRETERBIM", "MOVDEBQUABIM", "MOVCREQUABIM",
                                   "MOVDEBQUIBIM", "MOVCREQUIBIM", "MOVDEBSEXBIM", "MOVCRESEXBIM", "TIPO",
                                   "CODENTGRP"});
        db::Valores valores;
        for (const auto &[chave, l] : linhas) {
            valores.clear();
            valores.emplace_back(chave.first);
            valores.emplace_back(chave.second);
            // Null marks the bimesters before the account first appeared; zero is a real movement
            // of nothing. Writing zero for both would lose that difference.
            for (const auto &p : l) {
                if (p) {
                    valores.emplace_back(p->debito);
                    valores.emplace_back(p->credito);
                } else {
                    valores.emplace_back(db::Nulo{});
                    valores.emplace_back(db::Nulo{});
                }
            }
            valores.insert(valores.end(), escopo.begin(), escopo.end());
            insere.adiciona(valores);
        }
        // Finishes the batch before the commit, so that its last rows belong to the transaction.
        insere.conclui();
        tx.confirma();
    } catch (const Recusa &r) {
        return {false, r.mensagem};
    } catch (const db::ErroBanco &e) {
        return {false, kErroCriacao + CR + e.mensagem()};
    } catch (const ErroAplicacao &e) {
        return {false, kErroCriacao + CR + e.mensagem()};
    } catch (const std::exception &e) {
        return {false, kErroCriacao + CR + QString::fromStdString(e.what())};
    }
    return {};
}

} // namespace qorva::pad
