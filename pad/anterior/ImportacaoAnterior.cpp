/*
 * Replaces a scope's previous-period rows with last year's text files. A request is first turned
 * by valida into a context holding the folder, the ordered items and the question; after the
 * user's Yes, ImportaAnteriores empties the tables of those items and loads them one by one. Each
 * load reports through a ResultadoAnt, while a stop request travels as an AbortoSilencioso
 * exception. One outer transaction spans the deletes and the loads, and it is confirmed only after
 * the last item, so leaving early by return or exception undoes the whole run.
 */
#include "ImportacaoAnterior.h"

#include "ErroAplicacao.h"
#include "funcoes.h"
#include "DestinoMensagens.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace qorva::pad {

namespace {

const QChar CR(13);

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

// The folder followed by one separator, as the messages show it.
QString comSeparador(const QString &pasta)
{
    // On Windows "C:/ant" and "C:\ant\" both become "C:\ant\", so a file name can be appended
    // directly.
    const QString p = nativo(pasta.trimmed());
    return p.endsWith(QDir::separator()) ? p : p + QDir::separator();
}

QString naoEncontrado(const ContextoCarga &ctx, const QString &nome)
{
    return QStringLiteral("Arquivo ") + comSeparador(ctx.CaminhoTXTAnt) + nome +
           QStringLiteral(", não encontrado no caminho especificado");
}

QString erroCarga(const QString &caminho, const QString &erro)
{
    return QStringLiteral("Ocorreu erro na carga do arquivo : ") + nativo(caminho) + CR + erro;
}

// One of last year's files for an import: found, checked whole and complete,
// with the header of the entity and of the previous exercise. A refused header
// is also shown.
struct Fonte {
    // Empty until the file has been read. It may be dereferenced once abreFonte has answered ok;
    // after a refusal it may or may not be filled.
    std::optional<ArquivoAnterior> arquivo;
    int registros = 0;
};

// Goes through four steps, each with its own refusal: find the file, read it, count its records,
// compare its header. Exceptions of the file classes are turned into a ResultadoAnt here, so the
// importers need only test ok. Only the last step also shows its message at once.
ResultadoAnt abreFonte(const ContextoCarga &ctx, const QString &nome, Fonte &f)
{
    QString caminho;
    try {
        // A blank folder is not searched at all; the empty path then gives the ordinary "não
        // encontrado" answer below.
        caminho = ctx.CaminhoTXTAnt.trimmed().isEmpty() ? QString() : LocalizaArquivoAnt(ctx.CaminhoTXTAnt, nome);
    } catch (const ErroAplicacao &e) {
        return {false, e.mensagem()};
    }
    if (caminho.isEmpty())
        return {false, naoEncontrado(ctx, nome)};
    try {
        f.arquivo = ArquivoAnterior::le(caminho);
    } catch (const ArquivoAnterior::NaoAbre &) {
        return {false, QStringLiteral("Erro na abertura do arquivo !!! ") + nativo(caminho)};
    } catch (const ErroAplicacao &e) {
        return {false, e.mensagem()};
    }
    try {
        // Counting can refuse the file too, hence its own handler. The number later serves as the
        // maximum of the progress gauge.
        f.registros = f.arquivo->registros();
    } catch (const ErroAplicacao &e) {
        return {false, e.mensagem()};
    }
    // The header is checked against the year before the current exercise: with exercicio 2021 the
    // file must be of 2020.
    ResultadoAnt cab = ValidaArquivoAnt(f.arquivo->cabecalho(), nativo(caminho), ctx.CNPJ, ctx.exercicio - 1);
    if (!cab.ok)
        MostraMensagem(cab.mensagem, TipoMensagem::Aviso);
    return cab;
}

// The files gauge advances; a stop request ends the import.
void fimDoArquivo(ObservadorImportacaoAnt *o)
{
    if (!o)
        return;
    // The gauge advances before the stop is heard, so the file just finished is counted even when
    // the import ends here.
    o->arquivoConcluido();
    if (o->pararSolicitado())
        throw AbortoSilencioso();
}

// Clears the caption when the importer is left by whatever way, including the exception thrown by
// fimDoArquivo. The observer may be null.
struct LegendaLimpa {
    ObservadorImportacaoAnt *o;
    ~LegendaLimpa()
    {
        if (o)
            o->legenda(QString());
    }
};

} // namespace

// Gathers the commitments in one EmpenhosAnt: first the rows the table already holds for the
// scope, then the three files in turn. The table is written only once the three have been applied,
// so a refused file leaves nothing half written.
ResultadoAnt BRUB_ANT_IMPORTAR(db::Conexao &db, const ContextoCarga &ctx, const RegrasBRUB &regras,
                               ObservadorImportacaoAnt *observador)
{
    static const QString legenda = QStringLiteral("Importando : 4.3. BALANCETE POR RÚBRICA - PERÍODO ANTERIOR ");
    LegendaLimpa limpa{observador};
    if (observador)
        observador->legenda(legenda);
    // The caller's rules are constant, so a copy is changed: importacao is set here whatever the
    // caller passed.
    RegrasBRUB r = regras;
    r.importacao = true;
    // Filled only inside the try below, so that an error while it is being built becomes a message
    // and not an escaping exception.
    std::optional<EmpenhosAnt> empenhos;
    const db::Valores escopo{ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())};
    ResultadoAnt resultado;
    QString caminhoEmpenho;
    // caminhoEmpenho is captured by reference and read at the moment of failure: before
    // EMPENHO.TXT has been found the message builds its path from the folder, afterwards it shows
    // the real one.
    const auto falha = [&](const QString &erro) -> ResultadoAnt {
        return {false, erroCarga(caminhoEmpenho.isEmpty() ? comSeparador(ctx.CaminhoTXTAnt) + QStringLiteral("EMPENHO.TXT")
                                                          : caminhoEmpenho,
                                 erro)};
    };
    try {
        db::Transacao t(db, db::ReservaEscrita{{QStringLiteral("QORVA_BRUB_ANT")}});
        empenhos.emplace(r);
        // The scope's rows already there are added to, as the files would be.
        db.paraCada({QStringLiteral("SELECT EMPENHO, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, "
                                   "RECURSO, COMPLEMENTO_RECURSO_VINCULADO, EMPANTBIM1, EMPANTBIM2, EMPANTBIM3, "
                                   "EMPANTBIM4, EMPANTBIM5, EMPANTBIM6, LIQANTBIM1, LIQANTBIM2, LIQANTBIM3, "
                                   "LIQANTBIM4, LIQANTBIM5, LIQANTBIM6, PAGOANTBIM1, PAGOANTBIM2, PAGOANTBIM3, "
                                   "PAGOANTBIM4, PAGOANTBIM5, PAGOANTBIM6 FROM QORVA_BRUB_ANT "
                                   "WHERE TIPO = ? AND CODENTGRP = ?"),
                    escopo},
                   [&](const db::Registro &row) {
                       EmpenhoAnt e;
                       // The order of these pointers must follow columns 0 to 9 of the SELECT
                       // above; changing one without the other would put texts in the wrong
                       // fields.
                       QString *t[] = {&e.EMPENHO,  &e.ORGAO,    &e.UNIDADE, &e.FUNCAO,
                                       &e.SUBFUNCAO, &e.PROGRAMA, &e.PROJATIV, &e.CATEC,
                                       &e.RECURSO,   &e.COMPLEMENTO_RECURSO_VINCULADO};
                       for (int i = 0; i < 10; ++i)
                           *t[i] = row.texto(i);
                       // Columns 10 to 27 are three runs of six bimesters: committed, liquidated,
                       // paid. For example i = 7 reads column 17, LIQANTBIM2.
                       for (int i = 0; i < 18; ++i)
                           e.valores[static_cast<std::size_t>(i)] = row.decimal(10 + i);
                       empenhos->acrescenta(e);
                   });
        // Pairs each file with the method that applies it. EMPENHO.TXT must stay first: the path
        // kept from the first file opened is the one the general error messages show.
        const struct {
            const char *nome;
            const char *legenda;
            void (EmpenhosAnt::*aplica)(const ArquivoAnterior &);
        } arquivos[] = {{"EMPENHO.TXT", " - EMPENHO", &EmpenhosAnt::aplicaEMPENHO},
                        {"LIQUIDAC.TXT", " - LIQUIDAÇÃO", &EmpenhosAnt::aplicaLIQUIDAC},
                        {"PAGAMENT.TXT", " - PAGAMENTO", &EmpenhosAnt::aplicaPAGAMENT}};
        for (const auto &a : arquivos) {
            Fonte f;
            resultado = abreFonte(ctx, QString::fromLatin1(a.nome), f);
            // Leaving the loop keeps the refusal in resultado, and both the writing and the
            // confirmation below are then skipped.
            if (!resultado.ok)
                break;
            if (caminhoEmpenho.isEmpty())
                caminhoEmpenho = f.arquivo->caminho();
            if (observador) {
                // The base caption ends in a blank and each suffix starts with one; trimming
                // avoids two in a row.
                observador->legenda(legenda.trimmed() + QString::fromUtf8(a.legenda));
                observador->progressoArquivo(0, f.registros);
            }
            try {
                ((*empenhos).*a.aplica)(*f.arquivo);
            } catch (const ErroAplicacao &e) {
                // An error in the contents names the file being applied, unlike a database error,
                // which is reported under EMPENHO.TXT.
                resultado = {false, erroCarga(f.arquivo->caminho(), e.mensagem())};
                break;
            }
            if (observador)
                observador->progressoArquivo(f.registros, f.registros);
        }
        if (resultado.ok) {
            try {
                GravaEmpenhosAnt(db, ctx.escopo, *empenhos);
            } catch (const db::ErroBanco &e) {
                resultado = {false, erroCarga(caminhoEmpenho, e.mensagem())};
            }
        }
        // Without this call the transaction ends unconfirmed, so a failed load leaves the table as
        // it was.
        if (resultado.ok)
            t.confirma();
    } catch (const db::ErroBanco &e) {
        resultado = falha(e.mensagem());
    } catch (const ErroAplicacao &e) {
        // The temporary file of the commitments could not be used.
        resultado = falha(e.mensagem());
    }
    // Stands outside the try, so no handler above can turn the stop into an error message, and it
    // runs after failed loads too. A pending stop therefore takes the place of the result. When
    // the importer runs on its own, its transaction has already ended here, and a confirmed load
    // stays.
    fimDoArquivo(observador);
    return resultado;
}

// Deletes the scope's rows, sums the closing balance in memory and inserts one row per resulting
// account. The delete comes before the file is even looked for, which is harmless to the old rows
// only because a missing or refused file leaves the transaction unconfirmed.
ResultadoAnt BVER_ANT_IMPORTAR(db::Conexao &db, const ContextoCarga &ctx, ObservadorImportacaoAnt *observador)
{
    LegendaLimpa limpa{observador};
    if (observador)
        observador->legenda(QStringLiteral("Importando : 4.4. BALANCETE DE VERIFICAÇÃO - PERÍODO ANTERIOR "));
    const db::Valores escopo{ctx.escopo.TipoEntidade(), qint64(ctx.escopo.CodGrpEnt())};
    ResultadoAnt resultado;
    try {
        db::Transacao t(db, db::ReservaEscrita{{QStringLiteral("QORVA_BVER_ANT")}});
        // A handler of its own lets the message name the table, where the outer one would speak of
        // loading the file.
        try {
            db.executa({QStringLiteral("DELETE FROM QORVA_BVER_ANT WHERE TIPO = ? AND CODENTGRP = ?"), escopo});
        } catch (const db::ErroBanco &e) {
            resultado = {false, QStringLiteral("Ocorreu erro na exclusão dos registros da tabela QORVA_BVER_ANT") +
                                    CR + e.mensagem()};
        }
        Fonte f;
        if (resultado.ok)
            resultado = abreFonte(ctx, QStringLiteral("BVER_ENC.TXT"), f);
        if (resultado.ok) {
            const int total = f.registros;
            if (observador)
                observador->progressoArquivo(0, total);
            try {
                const std::vector<ContaBverAnt> contas = SomaBVER_ENC(*f.arquivo);
                // The 17 columns are filled by position: account and unit, six amounts, seven
                // attributes, then the scope's two keys. Note that c.TIPO goes to TPNIVCONTA,
                // while the column TIPO takes the scope's type.
                db::InsercaoEmLote insere(
                    db, QStringLiteral("QORVA_BVER_ANT"),
                    {"CODRECEITA", "CODORGAO", "SALANTCDEV", "SALANTCCRED", "MOVCDEB", "MOVCCRED", "SALATUCDEV",
                     "SALATUCCRED", "ESPECCONTABAL", "TPNIVCONTA", "NUMNIVCONTA", "CODCONTROLE", "ESCRITURACAO",
                     "NATINFORMACAO", "INDSUPFIN", "TIPO", "CODENTGRP"});
                db::Valores p;
                for (const ContaBverAnt &c : contas) {
                    // The same list serves each row; this assignment drops the previous row's
                    // values, so nothing carries over.
                    p = {c.CONTA, c.UNIORCAM};
                    for (const Decimal &v : c.valores)
                        p.emplace_back(v);
                    p.insert(p.end(), {db::Valor(c.TITCO), db::Valor(c.TIPO), db::Valor(c.NIVEL),
                                       db::Valor(QString()), db::Valor(c.ESCRITURACAO), db::Valor(c.NATUREZA),
                                       db::Valor(c.ISF), escopo[0], escopo[1]});
                    insere.adiciona(p);
                }
                // Ends the batch while the handlers below still apply, so that an error raised
                // here also prevents the confirmation.
                insere.conclui();
                if (observador)
                    observador->progressoArquivo(total, total);
            } catch (const ErroAplicacao &e) {
                resultado = {false, erroCarga(f.arquivo->caminho(), e.mensagem())};
            } catch (const db::ErroBanco &e) {
                resultado = {false, erroCarga(f.arquivo->caminho(), e.mensagem())};
            }
        }
        if (resultado.ok)
            t.confirma();
    } catch (const db::ErroBanco &e) {
        // The opened file is out of scope here, so the path is put together from the folder.
        resultado = {false, erroCarga(comSeparador(ctx.CaminhoTXTAnt) + QStringLiteral("BVER_ENC.TXT"), e.mensagem())};
    }
    fimDoArquivo(observador);
    return resultado;
}

// Kind 2 gets the question without the two revenue files, in line with valida, which drops those
// items for it. With exercicio 2021 the last file is shown as BVMOVANT_2020.TXT.
QString ConfirmacaoImportacaoAnt(int TIPO_ENTIDADE, int exercicio, const QString &pasta,
                                 const exportacao::Escopo &escopo, const QString &nome)
{
    QString m = TIPO_ENTIDADE == 2
                    ? QStringLiteral("Confirma importar os arquivos do ano anterior \r\rBRUB_ANT.TXT \rBVER_ANT.TXT "
                                     "\rBVMOVANT_")
                    : QStringLiteral("Confirma importar os arquivos do ano anterior \r\rBREC_ANT.TXT \rREC_ANT.TXT  "
                                     "\rBRUB_ANT.TXT \rBVER_ANT.TXT \rBVMOVANT_");
    m += QString::number(exercicio - 1) + QStringLiteral(".TXT \r") + CR + QStringLiteral("do diretório : ") + pasta +
         CR + CR + QStringLiteral("para ");
    if (escopo.tipo == exportacao::TipoEscopo::Grupo)
        m += QStringLiteral("o grupo de entidade = ");
    else
        m += QStringLiteral("a entidade = ");
    return m + QString::number(escopo.CodGrpEnt()) + QStringLiteral(" - ") + nome + QStringLiteral(" ? ");
}

// The enum's value is the index into the list of names, so both must keep the same order.
QString NomeItemAnterior(ItemAnterior item) { return kItensImportacaoAnt.at(static_cast<int>(item)); }

std::vector<ItemAnterior> ItensAnterioresDe(const QStringList &nomes)
{
    std::vector<ItemAnterior> itens;
    // Looping over the fixed order on the outside puts the answer in import order, and the break
    // keeps a repeated name from adding its item twice: "BVER_ANT", " rec_ant", "REC_ANT" gives
    // REC_ANT, BVER_ANT.
    for (const ItemAnterior item : kItensAnteriores)
        for (const QString &n : nomes)
            if (n.trimmed().compare(NomeItemAnterior(item), Qt::CaseInsensitive) == 0) {
                itens.push_back(item);
                break;
            }
    return itens;
}

// Checks the folder before the database is asked for the scope's kind. Nothing is written here;
// the context returned carries what the question and the run need, so neither goes back to the raw
// request.
Recusavel<ContextoImportacaoAnt> valida(db::Conexao &db, const PedidoImportacaoAnt &pedido)
{
    using R = Recusavel<ContextoImportacaoAnt>;
    const QString texto = pedido.caminhoAnt.trimmed();
    if (texto.isEmpty())
        return R::recusa(QStringLiteral("Diretório dos arquivos auxiliares não informado \r** Informe o diretório "
                                        "dos arquivos auxiliares para prosseguir **"));
    // The folder typed with or without its final separator is the same folder.
    const QString pasta = SemSeparadorFinal(texto);
    // A path that leads to a file is refused as well, since isDir holds for folders only.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return R::recusa(QStringLiteral("Diretório ") + pasta + QStringLiteral("não encontrado ou inacessível! ") +
                         CR + QStringLiteral("** Verifique o diretório dos arquivos auxiliares para prosseguir **"));

    ContextoImportacaoAnt ctx;
    const int tipo = exportacao::TipoDoEscopo(db, pedido.escopo, pedido.filtro);
    ctx.pergunta_ = ConfirmacaoImportacaoAnt(tipo, pedido.exercicio, pasta, pedido.escopo, pedido.nome);
    // Walking the fixed list, not the ticked one, gives import order without repeats. For kind 2
    // with BVER_ANT and REC_ANT ticked, only BVER_ANT remains.
    for (const ItemAnterior item : kItensAnteriores) {
        const bool receita = item == ItemAnterior::BREC_ANT || item == ItemAnterior::REC_ANT;
        if (tipo == 2 && receita)
            continue;
        if (std::find(pedido.itens.begin(), pedido.itens.end(), item) != pedido.itens.end())
            ctx.itens_.push_back(item);
    }
    // The loads receive the folder with its final separator, while the question above shows it
    // without.
    ctx.carga_ = {comSeparador(pasta), pedido.escopo, pedido.CNPJ, pedido.exercicio};
    ctx.regras_ = {pedido.Municipio, pedido.exercicio, true};
    return ctx;
}

namespace {

// The names are joined into the DELETE text, so they must come from this fixed set. A new
// enumerator needs a case here and in carregaItem.
const char *tabelaDoItem(ItemAnterior item)
{
    switch (item) {
    case ItemAnterior::BREC_ANT: return "QORVA_BREC_ANT";
    case ItemAnterior::REC_ANT: return "QORVA_REC_ANT";
    case ItemAnterior::BRUB_ANT: return "QORVA_BRUB_ANT";
    case ItemAnterior::BVER_ANT: return "QORVA_BVER_ANT";
    case ItemAnterior::BVMOVANT: return "QORVA_BVMOVANT";
    }
    return "";
}

// Only the tables of the context's items are emptied: a table whose item is
// not ticked keeps what it holds. An empty answer: all emptied.
QString esvaziaTabelas(db::Conexao &db, const ContextoImportacaoAnt &ctx)
{
    const exportacao::Escopo &escopo = ctx.carga().escopo;
    const db::Valores chave{escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())};
    for (const ItemAnterior item : ctx.itens()) {
        const QString tabela = QString::fromLatin1(tabelaDoItem(item));
        try {
            db.executa({QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE TIPO = ? AND CODENTGRP = ?"),
                        chave});
            // Rows of the same type stored without an entity or group code.
            if (item == ItemAnterior::BRUB_ANT)
                db.executa({QStringLiteral("DELETE FROM QORVA_BRUB_ANT WHERE TIPO = ? AND CODENTGRP = 0"), {chave[0]}});
        } catch (const db::ErroBanco &e) {
            // The first failure ends the loop. Tables emptied before it get their rows back
            // because the caller returns without confirming.
            return QStringLiteral("Ocorreu erro na exclusão dos registros da tabela ") + tabela + CR + e.mensagem();
        }
    }
    return {};
}

// Chooses the loader by item. BRUB_ANT_IMPORTAR adds to the rows it finds, so its table must have
// been emptied by esvaziaTabelas first, or the old amounts would be counted again.
ResultadoAnt carregaItem(db::Conexao &db, const ContextoImportacaoAnt &ctx, ItemAnterior item,
                         ObservadorImportacaoAnt *observador)
{
    switch (item) {
    case ItemAnterior::BREC_ANT: return CARGA_ARQUIVO(db, ctx.carga(), QStringLiteral("BREC_ANT.TXT"), observador);
    case ItemAnterior::REC_ANT: return CARGA_ARQUIVO(db, ctx.carga(), QStringLiteral("REC_ANT.TXT"), observador);
    case ItemAnterior::BRUB_ANT: return BRUB_ANT_IMPORTAR(db, ctx.carga(), ctx.regras(), observador);
    case ItemAnterior::BVER_ANT: return BVER_ANT_IMPORTAR(db, ctx.carga(), observador);
    case ItemAnterior::BVMOVANT:
        return CARGA_ARQUIVO(db, ctx.carga(),
                             QStringLiteral("BVMOVANT_") + ctx.regras().anterior() + QStringLiteral(".TXT"),
                             observador);
    }
    return {false, QString()};
}

} // namespace

// Empties first and loads afterwards, inside one transaction; the observer may be null. Refusals
// come back with their message, a stop comes back as parado with none.
ResultadoImportacaoAnt ImportaAnteriores(const ContextoImportacaoAnt &ctx, const ServicosImportacaoAnt &servicos)
{
    db::Conexao &db = servicos.db;
    ObservadorImportacaoAnt *observador = servicos.observador;
    ResultadoImportacaoAnt r;
    try {
        // The loads inside take their tables within this reservation.
        db::ReservaEscrita reserva;
        // Reserves the tables of the five items even when fewer are ticked; esvaziaTabelas still
        // touches only the ticked ones.
        for (const ItemAnterior item : kItensAnteriores)
            reserva.tabelas << QString::fromLatin1(tabelaDoItem(item));
        db::Transacao t(db, reserva);
        const QString falha = esvaziaTabelas(db, ctx);
        if (!falha.isEmpty())
            return {false, falha};
        if (observador)
            observador->progressoGeral(0, 5);
        for (const ItemAnterior item : ctx.itens()) {
            const ResultadoAnt vRetorno = carregaItem(db, ctx, item, observador);
            // Later items are not tried after a refusal, and returning here also undoes the items
            // already loaded.
            if (!vRetorno.ok)
                return {false, vRetorno.mensagem};
            // The two importers above have already asked in fimDoArquivo; this test makes a stop
            // count after the other loads too. A stop heard after the last item still undoes
            // everything, since the confirmation has not been reached.
            if (observador && observador->pararSolicitado())
                throw AbortoSilencioso();
        }
        t.confirma();
    } catch (const AbortoSilencioso &) {
        r = {false, QString(), false, true};
    } catch (const db::ErroBanco &e) {
        // Also receives errors from opening or confirming the transaction, which no single load
        // could report.
        r = {false, e.mensagem()};
    }
    return r;
}

// Runs the three steps in order: check, ask, import. A refused or unconfirmed request returns
// before ImportaAnteriores is called, so no table has lost a row.
ResultadoImportacaoAnt CarregaArquivosANT(db::Conexao &db, const PedidoImportacaoAnt &pedido,
                                          ObservadorImportacaoAnt *observador)
{
    const Recusavel<ContextoImportacaoAnt> v = valida(db, pedido);
    // The third value sets focoPasta, because valida's refusals concern the folder.
    if (!v.aceito())
        return {false, v.mensagem(), true};
    // Any answer other than Yes counts as a cancellation.
    if (destinoMensagens()->mostra(TipoMensagem::Confirmacao, QStringLiteral("Atenção"), v.valor().pergunta(),
                            BotaoMensagem::Sim | BotaoMensagem::Nao, BotaoMensagem::Nao) != int(BotaoMensagem::Sim))
        return {false, QStringLiteral("Operação cancelada pelo usuário")};
    return ImportaAnteriores(v.valor(), {db, observador});
}

} // namespace qorva::pad
