# Dialog templates, the builder that makes their widgets, and the data exchange.
target_sources(tarvel_platform PRIVATE
    data_exchange.cpp
    dialog_builder.cpp
)
