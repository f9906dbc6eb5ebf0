#pragma once

#include "ContextoLicitaCon.h"
#include "Banco.h"
#include "Execucao.h"
#include "ItensLicitaCon.h"

#include <QString>
#include <QStringList>

#include <QTemporaryFile>

#include <initializer_list>
#include <memory>
#include <utility>

namespace qorva::licitacon {

class GravadorDocumentos;

// Small pieces of the record lines that every generator uses.
inline QString se(bool condicao, const QString &valor) { return condicao ? valor : QString(); }
inline bool ehVazio(const QString &s) { return s.trimmed().isEmpty(); }
inline bool umDe(const QString &valor, std::initializer_list<const char *> lista)
{
    for (const char *v : lista)
        if (valor == QLatin1String(v))
            return true;
    return false;
}
// Layouts 1.4 and 1.4A carry the fields that 1.3 lacks.
inline bool layout14(LayoutLicitaCon layout) { return layout != LayoutLicitaCon::V1_3; }

// One line of a LicitaCon file: the fields (each through CampoLicitaCon)
// separated by "|", with a final "|" for the files whose layout ends their
// lines with one. No quoting.
QString LinhaLicitaCon(const QStringList &campos, bool separadorFinal = false);

// The same line built a field at a time, without the list: the files of
// thousands of lines build one for every row.
class CamposLicitaCon {
public:
    CamposLicitaCon &operator<<(const QString &campo);
    QString linha(bool separadorFinal = false) const;

private:
    QString linha_;
    bool vazia_ = true;
};

// A free text (description, name) as one field: line breaks, tabs and "|"
// become blanks, since any of them would split the record.
QString TextoLicitaCon(const QString &texto);

// The names under which the documents of the records are saved in the output
// folder begin with one of these (commission, procurement and contract
// documents).
const QStringList &PrefixosDocumentos();

// The name a document is saved under and its record carries, built from
// characters a file name can hold: a control character or any of
// < > : " / \ | ? * becomes "_", and so does a final "." or blank, which the
// system would drop. No such name leaves the output folder; an ordinary name
// comes out unchanged.
QString NomeDocumentoSeguro(const QString &nome);

// When a record's document counts as missing, and nothing is saved.
enum class DocumentoAusente {
    SemBytes,       // it has no bytes
    EmBranco,       // it holds nothing but blanks (bytes 9 to 13 and 32)
    EmBrancoTexto,  // nothing but blanks read as text (also the no-break space)
    Nunca,          // always saved: no bytes give an empty file
};

// One LicitaCon file in the output folder: opened with its status row and
// caption, an older file of that name replaced. The generator writes the
// header once it knows its count, then one line per record; fecha() closes
// it, completes the status row and lets a stop request end the run.
class ArquivoLicitaCon : public exportacao::ArquivoExportacao {
public:
    ArquivoLicitaCon(exportacao::Execucao &run, const ContextoLicitaCon &ctx, const ItemLicitaCon &item);

    // The header line, Cabecalho followed by registros + 1; registros is
    // also the file's progress maximum.
    void cabecalho(int registros);
    // For the files whose header count is not their records + 1.
    void cabecalhoComContagem(int contagemLinhas, int registros);

    using ArquivoExportacao::registro;
    void registro(const QStringList &campos, bool separadorFinal = false)
    {
        registro(LinhaLicitaCon(campos, separadorFinal));
    }

    using ArquivoExportacao::GravaErro;
    // A finding of this file (its TIPO is the file's name without extension);
    // the file ends written with findings.
    void GravaErro(const QString &SEQ, const QString &ID, const QString &ERRO, const QString &SOLUCAO)
    {
        GravaErro(SEQ, item_.tipo(), ID, ERRO, SOLUCAO);
    }

    // Records whose count is known only once the statement was read to its
    // end: each is kept aside in a temporary file (so memory does not grow
    // with the rows, and the statement runs once), then escreveAdiados writes
    // the header with their count and the records in the order they came.
    void adia(const QString &linha);
    void adia(const QStringList &campos, bool separadorFinal = false) { adia(LinhaLicitaCon(campos, separadorFinal)); }
    void escreveAdiados();

    // Saves the document of a typed row's blob column straight from the
    // database, a segment at a time, so that no document is ever held whole;
    // answers whether it is saved. The segments are stored by threads of
    // this file's own while the next ones are read, a few megabytes at most
    // waiting between the two; documents of one name are stored in the order
    // they come. It goes with this file when the file fails. A
    // document that cannot be stored is removed and raises ErroGravacao
    // with the system's reason (from this call, a later one or the file's
    // close): its file and the run fail, and nothing is marked as sent.
    // A name that would leave the output folder is refused (ErroAplicacao).
    bool documento(const QString &nome, const db::LinhaTipada &linha, int coluna, DocumentoAusente ausente);
    // The name of a record's document as its statement built it, made safe
    // (NomeDocumentoSeguro). A name that had to change, or whose type (after
    // the last ".") is empty, is a finding of this file for the record id:
    // the document is still saved, under the safe name.
    QString nomeDocumento(const QString &nome, const QString &id);

    const ItemLicitaCon &item() const { return item_; }
    const ContextoLicitaCon &contexto() const { return ctx_; }
    // Every document stored (or the failure of one raised), then the file closed.
    void fecha();
    ~ArquivoLicitaCon() override;

private:
    // Waits until every document handed over is stored; raises the failure of one.
    void concluiDocumentos();

    const ContextoLicitaCon &ctx_;
    ItemLicitaCon item_;
    std::unique_ptr<GravadorDocumentos> documentos_;
    std::unique_ptr<QTemporaryFile> adiados_;
    int totalAdiados_ = 0;
    QByteArray bytes_; // one record's bytes, reused
};

} // namespace qorva::licitacon
