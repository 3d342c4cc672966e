#pragma once

// A picture a page document shows, loaded once per document and file.

#include <string>

#include "platform/mfc/mfc.h"

class PageImage {
public:
    /// An empty picture with the next id of the process: ids are unique across all documents.
    PageImage();
    /// An empty picture with a fixed id, such as a document's default picture (0).
    explicit PageImage(int nId)
        : m_nId(nId)
    {
    }
    PageImage(const PageImage&) = delete;
    PageImage& operator=(const PageImage&) = delete;

    int m_nId;
    /// Which picture object of a PDF shows it; set by the PDF writers.
    int m_nPdfImageIndex = 0;
    /// The path as the caller named it.
    CString m_strFileName;
    /// The file the path resolved to, which the document's cache compares: two files whose
    /// names differ only in case are two pictures here.
    std::string m_strFileSystemPath;
    /// Empty when the file could not be decoded; it then draws nothing.
    CImage m_Image;
};
